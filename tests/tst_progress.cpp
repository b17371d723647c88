// The Progress window (the stored attempts, each exam's scores, the chart)
// and Practise Missed Questions, from the Review menu to the exam it starts.
#include "core/db/Database.h"
#include "core/db/RandomDraw.h"
#include "core/db/Statements.h"
#include "core/exam/History.h"
#include "core/exam/TickClock.h"
#include "gui/exam/StartNotice.h"
#include "gui/results/ProgressWindow.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// One attempt row written straight into the store, bypassing the recording code, so a test can
// also store values the program itself would not.
struct StoredAttempt {
    int exam;
    // The ended text is stored for both started and ended.
    QString ended; // as stored: 2026-03-05T14:07:09
    int score;
    // The defaults let brace initialisers omit the answer lists and the candidate.
    QList<int> wrong = {}; // the questions answered wrongly
    QList<int> right = {};
    QString candidate = QStringLiteral("Ada");
};

// Runs each statement from programTableStatements on the bank, so attempts can be inserted before
// the program reads them.
void addProgramTables(BankFixture &bank)
{
    for (const QString &statement : statements::programTableStatements())
        bank.exec(statement);
}

void addAttempt(BankFixture &bank, const StoredAttempt &attempt)
{
    const int questions = int(attempt.wrong.size() + attempt.right.size());
    // seconds_used is fixed at 3723 s, which is 1 h 2 min 3 s and shows as 01:02:03. passed is
    // true from 700 up, so 700 is shown as Passed.
    bank.exec(QStringLiteral("INSERT INTO attempts (exam, candidate, started, ended, seconds_used, questions, wrong,"
                             " score, passed) VALUES (?, ?, ?, ?, 3723, ?, ?, ?, ?)"),
              {attempt.exam, attempt.candidate, attempt.ended, attempt.ended, questions ? questions : 60,
               int(attempt.wrong.size()), attempt.score, attempt.score >= 700});
    // Wrong IDs are stored with correct 0 and right IDs with 1. Each answer row takes the newest
    // attempt through max(id), so it must follow its attempt's insert with no other attempt in
    // between.
    for (const auto &[ids, correct] : {std::pair{attempt.wrong, 0}, std::pair{attempt.right, 1}}) {
        for (const int id : ids)
            bank.exec(QStringLiteral("INSERT INTO attempt_answers (attempt, ID, correct)"
                                     " VALUES ((SELECT max(id) FROM attempts), ?, ?)"),
                      {id, correct});
    }
}

// A bare in-memory attempt with only an exam and a score, which is all the statistics rows need.
Attempt attempt(int exam, int score)
{
    Attempt made;
    made.exam = exam;
    made.score = score;
    return made;
}

// The texts of a table's rows, cells joined by " | ".
QStringList rows(QTableWidget *table)
{
    // Expects an item in every cell of the table.
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->item(row, column)->text());
        texts.append(cells.join(QStringLiteral(" | ")));
    }
    return texts;
}

} // namespace

// Lets QList<Attempt> be a QTest data column.
Q_DECLARE_METATYPE(Attempt)

class TestProgress : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    // Opens Progress the way a user does, through the main window's menu action.
    void openProgress() { m_program->control<QAction>(WindowId::Main, "mnuProgress")->trigger(); }
    QTableWidget *table(const char *name) { return m_program->control<QTableWidget>(WindowId::Progress, name); }

    // Exam 1 of 80 questions: odd IDs single-answer with key (id % 4) + 1,
    // even IDs multiple-answer with keys 1 and 3.
    void addExamOne()
    {
        // addTestInformation is needed for the TestInformation window that a practice run opens.
        m_program->bank.addMixedQuestions(1, 1, 80, [](int) { return QVariant(); });
        m_program->bank.addTestInformation();
    }

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        // Each test gets a fresh fixture, and with it a fresh set of tables.
        addProgramTables(m_program->bank);
    }

    void cleanup()
    {
        // A prompt that no test expected fails the test here, before the fixture is dropped.
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    // Attempts newest first; each row: exam, attempts, best, last, average.
    void theScoresOfEachExamComeFromItsAttempts_data()
    {
        QTest::addColumn<QList<Attempt>>("newestFirst");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one attempt") << QList<Attempt>{attempt(2, 683)}
                                     << QStringList{"Varnex Exam #2 | 1 | 683 | 683 | 683.0"};
        // Newest first, so the last score is 700. The best is 983, and the average is (700 + 983 +
        // 500) / 3 = 727.67, shown to one decimal as 727.7.
        QTest::newRow("the last is the newest, not the best")
            << QList<Attempt>{attempt(1, 700), attempt(1, 983), attempt(1, 500)}
            << QStringList{"Varnex Exam #1 | 3 | 983 | 700 | 727.7"};
        // Exam 1 is 0 (newest) and 901, giving an average of 450.5 and a last of 0. Exam 3
        // averages (1000 + 350) / 2 = 675.0. Rows come in exam order, not attempt order.
        QTest::newRow("exams interleaved, listed in exam order")
            << QList<Attempt>{attempt(3, 1000), attempt(1, 0), attempt(3, 350), attempt(1, 901)}
            << QStringList{"Varnex Exam #1 | 2 | 901 | 0 | 450.5", "Varnex Exam #3 | 2 | 1000 | 1000 | 675.0"};
        // All-zero scores still give a row with best 0, not an empty one.
        QTest::newRow("every score 0") << QList<Attempt>{attempt(2, 0), attempt(2, 0)}
                                       << QStringList{"Varnex Exam #2 | 2 | 0 | 0 | 0.0"};
    }

    void theScoresOfEachExamComeFromItsAttempts()
    {
        QFETCH(QList<Attempt>, newestFirst);
        QFETCH(QStringList, expected);
        // The window is built straight from a list, with no database involved.
        ProgressWindow window(newestFirst);
        QCOMPARE(rows(child<QTableWidget>(&window, "tblStatistics")), expected);
        // Practise Missed Questions acts on the first exam until another is picked.
        QCOMPARE(examTitle(window.selectedExam()), expected.first().section(QStringLiteral(" | "), 0, 0));
    }

    // A stored row that cannot be an attempt the program stored is read as
    // damaged, saying why, and counts in no score.
    void damagedAttemptsAreToldAndLeftOutOfTheScores_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("damage");
        QTest::newRow("Null score") << "score" << QVariant() << "score is not a number";
        QTest::newRow("score 2000") << "score" << QVariant(2000) << "score 2000 is outside 0 to 1000";
        QTest::newRow("score as text") << "score" << QVariant(QStringLiteral("high")) << "score is not a number";
        QTest::newRow("negative time") << "seconds_used" << QVariant(-3600) << "time used -3600 is outside";
        // 1e300 cannot be a whole number of seconds, so it is reported as not a number rather than
        // as out of range.
        QTest::newRow("huge time") << "seconds_used" << QVariant(1e300) << "time used is not a number";
        QTest::newRow("no such exam") << "exam" << QVariant(7) << "there is no exam 7";
        // 60 questions are stored because the answer lists are empty, so 61 wrong is more than
        // were asked.
        QTest::newRow("more wrong than asked") << "wrong" << QVariant(61) << "wrong answers 61 is outside 0 to 60";
        QTest::newRow("no date") << "ended" << QVariant() << "its dates cannot be read";
    }
    void damagedAttemptsAreToldAndLeftOutOfTheScores()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, damage);
        // Two exam 1 attempts: 800 and then 990. The update hits the newest row, so the 990 is the
        // one damaged.
        addAttempt(m_program->bank, {1, QStringLiteral("2026-03-05T14:07:09"), 800});
        addAttempt(m_program->bank, {1, QStringLiteral("2026-03-06T14:07:09"), 990});
        m_program->bank.exec(
            QStringLiteral("UPDATE attempts SET %1 = ? WHERE id = (SELECT max(id) FROM attempts)").arg(field), {value});
        Database db;
        const Result<QList<Attempt>> read = history::readAttempts(db);
        QVERIFY2(read, qPrintable(read.error()));
        // A damaged row is still returned; damage does not make the read fail.
        QCOMPARE(read->size(), 2);
        const auto damaged =
            std::find_if(read->cbegin(), read->cend(), [](const Attempt &a) { return !a.damage.isEmpty(); });
        QVERIFY(damaged != read->cend());
        QVERIFY2(damaged->damage.contains(damage), qPrintable(damaged->damage));
        const QList<ExamStatistics> scores = history::statistics(*read);
        // Only the undamaged 800 counts, so there is one exam with one attempt and a best of 800.
        QCOMPARE(scores.size(), 1);
        QCOMPARE(scores.first().attempts, 1);
        QCOMPARE(scores.first().best, 800);

        openProgress();
        const QStringList shown = rows(table("tblAttempts"));
        QCOMPARE(shown.size(), 2);
        // The damaged row's position in the table is not fixed, so it is found by its text.
        const QString damagedRow = shown.at(shown.first().contains(QStringLiteral("Damaged")) ? 0 : 1);
        // The damage text sits in the result column, with dashes in the cells around it.
        QVERIFY2(damagedRow.endsWith(QStringLiteral("| - | - | Damaged: %1 | -").arg(damaged->damage)),
                 qPrintable(damagedRow));
        QCOMPARE(rows(table("tblStatistics")).size(), 1);
    }

    void theAttemptsAreListedNewestFirstInPlaceOfTheMainWindow()
    {
        // The attempts are inserted out of date order, and the table sorts them by when they
        // ended.
        addAttempt(m_program->bank, {1, "2026-03-01T09:00:00", 983, {}, {}, "Ada"});
        addAttempt(m_program->bank, {2, "2026-03-04T16:30:05", 683, {}, {}, "Grace"});
        addAttempt(m_program->bank, {1, "2026-03-02T10:15:00", 700, {}, {}, "Ada"});
        openProgress();

        QVERIFY(m_program->isVisible(WindowId::Progress));
        QVERIFY(!m_program->isVisible(WindowId::Main));
        QCOMPARE(m_program->window(WindowId::Progress)->windowTitle(), QStringLiteral("Progress"));
        // 683 is below 700, so that attempt is Not passed.
        QCOMPARE(rows(table("tblAttempts")),
                 (QStringList{"2026-03-04 16:30 | Varnex Exam #2 | Grace | 60 | 683/1000 | Not passed | 01:02:03",
                              "2026-03-02 10:15 | Varnex Exam #1 | Ada | 60 | 700/1000 | Passed | 01:02:03",
                              "2026-03-01 09:00 | Varnex Exam #1 | Ada | 60 | 983/1000 | Passed | 01:02:03"}));
        // Exam 1 has 983 and 700: best 983, last 700 (the newer one), average 841.5.
        QCOMPARE(rows(table("tblStatistics")),
                 (QStringList{"Varnex Exam #1 | 2 | 983 | 700 | 841.5", "Varnex Exam #2 | 1 | 683 | 683 | 683.0"}));
        // The chart: each exam's scores, oldest first, and the pass mark across them.
        QChart *chart = m_program->control<QChartView>(WindowId::Progress, "chtScores")->chart();
        QStringList lines;
        // Each series is read back as name, then x:y points, to check each exam's line and the
        // pass mark line.
        for (QAbstractSeries *series : chart->series()) {
            QStringList points;
            for (const QPointF &point : static_cast<QLineSeries *>(series)->points())
                points.append(QStringLiteral("%1:%2").arg(point.x()).arg(point.y()));
            lines.append(series->name() + QLatin1Char(' ') + points.join(QLatin1Char(' ')));
        }
        // x is the attempt's place within its exam, oldest first, so exam 1 runs 983 then 700. The
        // pass mark line spans x from 1 to 2, the most attempts any exam has.
        QCOMPARE(lines,
                 (QStringList{"Varnex Exam #1 1:983 2:700", "Varnex Exam #2 1:683", "Pass mark (700) 1:700 2:700"}));
        // A screen reader names the tables; the chart points to the table as its text.
        QCOMPARE(table("tblAttempts")->accessibleName(), QStringLiteral("Attempts, newest first"));
        QVERIFY(m_program->control<QWidget>(WindowId::Progress, "chtScores")
                    ->accessibleDescription()
                    .contains(QStringLiteral("table of attempts")));

        m_program->click(WindowId::Progress, "cmdReturn");
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(!m_program->isVisible(WindowId::Progress));

        // Opened again, it shows what was stored since.
        addAttempt(m_program->bank, {3, "2026-03-05T08:00:00", 1000});
        openProgress();
        QCOMPARE(table("tblAttempts")->rowCount(), 4);
        QVERIFY(table("tblAttempts")->item(0, 1)->text() == QStringLiteral("Varnex Exam #3"));
    }

    // Over every attempt, each question of each exam once: a question missed
    // more often comes first, a tie goes to the one answered more recently,
    // then to the exam and ID; a question never missed is not listed.
    void theQuestionsTabListsTheQuestionsMissedMostOften()
    {
        // Each row reads exam, ID, times answered, times missed, last answered. Exam 1 ID 7 is
        // missed in the first two attempts and right in the fourth, giving 3 answered and 2
        // missed. ID 9 is never missed and is not listed.
        addAttempt(m_program->bank, {1, "2026-03-01T09:00:00", 500, {5, 7}, {9}});
        addAttempt(m_program->bank, {1, "2026-03-02T10:00:00", 600, {7, 8}, {5, 9}});
        addAttempt(m_program->bank, {2, "2026-03-03T11:00:00", 700, {5, 6}, {7}});
        addAttempt(m_program->bank, {1, "2026-03-04T12:00:00", 900, {}, {7}});
        openProgress();
        // The missed-once ties go to exam 2's IDs 5 and 6 first, from the third attempt, ahead of
        // exam 1's IDs 5 and 8, last answered in the second. Within a tie, the order is exam and
        // then ID.
        QCOMPARE(rows(table("tblQuestions")), (QStringList{"Varnex Exam #1 | 7 | 3 | 2 | 2026-03-04 12:00",
                                                           "Varnex Exam #2 | 5 | 1 | 1 | 2026-03-03 11:00",
                                                           "Varnex Exam #2 | 6 | 1 | 1 | 2026-03-03 11:00",
                                                           "Varnex Exam #1 | 5 | 2 | 1 | 2026-03-02 10:00",
                                                           "Varnex Exam #1 | 8 | 1 | 1 | 2026-03-02 10:00"}));
        QCOMPARE(table("tblQuestions")->accessibleName(), QStringLiteral("Questions answered wrongly most often"));

        // The list stops at the limit, keeping the most often missed.
        Database &db = m_program->app.database();
        // With a limit of 2, ID 7, missed twice, stays first.
        const Result<QList<QuestionRecord>> two = history::wrongQuestions(db, 2);
        QVERIFY2(two, qPrintable(two.error()));
        QCOMPARE(two->size(), 2);
        QCOMPARE(two->first().id, 7);
    }

    void withNothingMissedTheQuestionsTabSaysSo()
    {
        Database &db = m_program->app.database();
        // An empty store gives an empty list, not an error.
        const Result<QList<QuestionRecord>> none = history::wrongQuestions(db, 100);
        QVERIFY2(none, qPrintable(none.error()));
        QVERIFY(none->isEmpty());

        addAttempt(m_program->bank, {1, "2026-03-01T09:00:00", 1000, {}, {1, 2, 3}});
        openProgress();
        // With nothing missed, the table is not built at all and a label stands in its place.
        QVERIFY(!m_program->window(WindowId::Progress)->findChild<QTableWidget *>("tblQuestions"));
        QCOMPARE(m_program->control<QLabel>(WindowId::Progress, "lblNoWrongQuestions")->text(),
                 QStringLiteral("No question has been answered wrongly yet."));
    }

    void withNoAttemptsItSaysSo()
    {
        openProgress();
        QVERIFY(m_program->isVisible(WindowId::Progress));
        QVERIFY(m_program->control<QLabel>(WindowId::Progress, "lblNoAttempts")
                    ->text()
                    .startsWith(QStringLiteral("No exam has been finished yet.")));
        // With no attempts there are no tables and no Practise Missed Questions button.
        QVERIFY(!m_program->window(WindowId::Progress)->findChild<QTableWidget *>());
        QVERIFY(!m_program->window(WindowId::Progress)->findChild<QPushButton *>("cmdPractiseMissed"));
        m_program->click(WindowId::Progress, "cmdReturn");
        QVERIFY(m_program->isVisible(WindowId::Main));
    }

    void anAttemptWithNothingMissedSaysSoAndStartsNothing()
    {
        addExamOne();
        addAttempt(m_program->bank, {1, "2026-03-01T09:00:00", 1000, {}, {1, 2, 3}});
        addAttempt(m_program->bank, {2, "2026-03-02T09:00:00", 0, {4, 5}, {}}); // another exam's misses
        openProgress();
        QCOMPARE(table("tblStatistics")->currentRow(), 0); // exam 1
        m_program->click(WindowId::Progress, "cmdPractiseMissed");

        QCOMPARE(m_program->fakes.prompts.texts(),
                 QStringList{"There are no missed questions to practise in Varnex Exam #1: none of its questions was "
                             "answered wrongly in its stored attempts."});
        QVERIFY(m_program->isVisible(WindowId::Progress));
        QVERIFY(!m_program->isVisible(WindowId::TestInformation));
        // Nothing was drawn, and tblRandom stays empty.
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 0);
    }

    // Tab goes through the scores, Practise Missed Questions, the attempts and
    // Return; the arrow keys pick the exam Practise Missed Questions acts on.
    void theKeyboardReachesEveryControlAndPicksTheExam()
    {
        addExamOne(); // exam 2 has no questions left: what it missed cannot be asked again
        addAttempt(m_program->bank, {1, "2026-03-01T09:00:00", 1000, {}, {1, 2}});
        addAttempt(m_program->bank, {2, "2026-03-02T09:00:00", 0, {4, 5}, {}});
        openProgress();
        QWidget *window = m_program->window(WindowId::Progress);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The scores table holds the focus when the window opens.
        QCOMPARE(QApplication::focusWidget(), table("tblStatistics"));
        QStringList order;
        for (int k = 0; k < 4; ++k) {
            order.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"tblStatistics", "cmdPractiseMissed", "tblAttempts", "cmdReturn"}));
        QCOMPARE(QApplication::focusWidget(), table("tblStatistics"));

        // Down moves the selection to exam 2, and Alt+M then acts on it. Exam 2 has no questions
        // in the bank, so its misses cannot be practised and the same prompt names exam 2.
        QTest::keyClick(table("tblStatistics"), Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(
            m_program->fakes.prompts.texts(), // an access key clicks after a short delay
            QStringList{"There are no missed questions to practise in Varnex Exam #2: none of its questions was "
                        "answered wrongly in its stored attempts."});
        QTest::keyClick(window, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(m_program->isVisible(WindowId::Main));
    }

    // Alt+Q shows the Questions tab with its table in the focus, Tab goes
    // between the table and Return only, and Alt+E goes back to the scores.
    void theKeyboardChangesTabsAndTabStaysOnTheTabShown()
    {
        addAttempt(m_program->bank, {2, "2026-03-02T09:00:00", 0, {4, 5}, {}});
        openProgress();
        QWidget *window = m_program->window(WindowId::Progress);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Q, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), table("tblQuestions"));
        QVERIFY(!table("tblStatistics")->isVisible());
        QStringList order;
        // Two Tab presses wrap from the table to Return and back. The hidden scores tab's controls
        // are skipped.
        for (int k = 0; k < 2; ++k) {
            order.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"tblQuestions", "cmdReturn"}));
        QCOMPARE(QApplication::focusWidget(), table("tblQuestions"));

        QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), table("tblStatistics"));
        QVERIFY(!table("tblQuestions")->isVisible());
    }

    void practiseMissedQuestionsRunsAnExamOfThemScoredOverThem()
    {
        addExamOne();
        // Missed: 7 and 9 in the newest attempt, 3, 9 and 12 before, 80 long ago;
        // 5 was missed but is no longer in the bank.
        addAttempt(m_program->bank, {1, "2026-03-01T09:00:00", 700, {80}, {7}});
        addAttempt(m_program->bank, {1, "2026-03-02T09:00:00", 683, {3, 9, 12, 5}, {7}});
        addAttempt(m_program->bank, {1, "2026-03-03T09:00:00", 900, {7, 9}, {3, 12}});
        m_program->bank.exec(QStringLiteral("DELETE FROM exam1 WHERE ID = 5"));
        m_program->bank.exec(QStringLiteral("UPDATE exam1 SET correctanswer1 = 1 WHERE ID = 41")); // left by an old run
        openProgress();

        // The queued text answers the name prompt, which is the only prompt shown.
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada Lovelace"));
        m_program->click(WindowId::Progress, "cmdPractiseMissed");
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        QCOMPARE(m_program->fakes.prompts.shown().first().text, QStringLiteral("Please Type your Name"));
        QVERIFY(!m_program->isVisible(WindowId::Progress));
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(m_program->isVisible(WindowId::TestInformation));

        m_program->click(WindowId::TestInformation, "Command1");
        QCOMPARE(m_program->control<QLabel>(WindowId::StartNotice, "Label1")->text(),
                 QStringLiteral("You will have 5 questions and have to answer in 7 minutes and 30 seconds or less. "));
        m_program->click(WindowId::StartNotice, "OKButton");

        ExamSession *session = m_program->app.flow().session();
        QVERIFY(session);
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QCOMPARE(session->candidateName(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(session->drawnIds(), (QList<qint64>{7, 9, 3, 12, 80}));
        QCOMPARE(session->questionCount(), 5);
        QCOMPARE(session->scoredQuestions(), 5);
        // The time is 90 s per drawn question, not the full exam's time.
        QCOMPARE(session->clock().totalSeconds(), 5 * 90);
        QCOMPARE(m_program->bank.marks(1, 41), QStringLiteral("0000")); // cleared as at any start

        // One of five right scores 200 (not 1 wrong... of 60).
        m_program->click(WindowId::Exam, "Option4"); // ID 7: key (7 % 4) + 1 = 4
        m_program->endExam();
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        const Result<scoring::ExamResult> result = session->result();
        QVERIFY2(result, qPrintable(result.error()));
        QCOMPARE(result->wrongAnswers, 4);
        QCOMPARE(result->score, 200);
    }

    // An exam on missed questions left unfinished comes back with its own size and time.
    void anUnfinishedPracticeExamKeepsItsSizeAndTime()
    {
        addExamOne();
        Database &db = m_program->app.database();
        ExamSession first(db, 1, QStringLiteral("Ada"), m_program->fakes.clock.now());
        const Result<ExamSession::Start> started = first.startOn({9, 3, 7}, kSecondsPerQuestion);
        QVERIFY2(started, qPrintable(started.error()));
        QCOMPARE(*started, ExamSession::Start::Started);
        // After 100 s and one step forward, findUnfinished finds the exam. It comes back on
        // question 2 with 270 − 100 = 170 s left.
        first.clock().setElapsedSeconds(100);
        QVERIFY(first.next());

        const Result<std::optional<UnfinishedExam>> found = progress::findUnfinished(db);
        QVERIFY2(found, qPrintable(found.error()));
        QVERIFY(found->has_value());
        ExamSession again(db, 1, QStringLiteral("Ada"), m_program->fakes.clock.now());
        // resume restores the drawn IDs and their count, not a fresh 60-question draw.
        QVERIFY(again.resume(**found));
        QCOMPARE(again.drawnIds(), (QList<qint64>{9, 3, 7}));
        QCOMPARE(again.scoredQuestions(), 3);
        QCOMPARE(again.clock().totalSeconds(), 3 * 90);
        QCOMPARE(again.clock().secondsLeft(), 3 * 90 - 100);
        QCOMPARE(again.questionNumber(), 2);
    }

    // After a practice run the next exam from the Exam menu is the usual 60 in 90 minutes.
    void theNoticeOfAnExamFromTheMenuStaysAsItWas()
    {
        addExamOne();
        // Two misses give 2 questions, which is 180 s or 3 minutes.
        addAttempt(m_program->bank, {1, "2026-03-03T09:00:00", 900, {7, 9}, {}});
        openProgress();
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        m_program->click(WindowId::Progress, "cmdPractiseMissed");
        m_program->click(WindowId::TestInformation, "Command1");
        QCOMPARE(m_program->control<QLabel>(WindowId::StartNotice, "Label1")->text(),
                 QStringLiteral("You will have 2 questions and have to answer in 3 minutes or less. "));
        // The practice exam is cancelled before it starts. The menu exam after it must not keep
        // its size or time.
        m_program->click(WindowId::StartNotice, "CancelButton");

        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        m_program->control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        m_program->click(WindowId::TestInformation, "Command1");
        QCOMPARE(m_program->control<QLabel>(WindowId::StartNotice, "Label1")->text(),
                 QStringLiteral("You will have 60 questions and have to answer in 90 minutes or less. "));
        m_program->click(WindowId::StartNotice, "OKButton");
        QCOMPARE(m_program->app.flow().session()->questionCount(), 60);
        QCOMPARE(m_program->app.flow().session()->scoredQuestions(), 60);
        // 60 questions at 90 s each is 5400 s, which is 90 minutes.
        QCOMPARE(m_program->app.flow().session()->clock().totalSeconds(), 90 * 60);
    }

    void theNoticeTellsTheCountAndTheTime_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("text");
        QTest::newRow("a full exam") << 60 << "You will have 60 questions and have to answer in 90 minutes or less. ";
        // 12 × 90 = 1080 s, exactly 18 minutes, so no seconds are shown. 7 × 90 = 630 s, which is
        // 10 minutes and 30 seconds.
        QTest::newRow("whole minutes") << 12 << "You will have 12 questions and have to answer in 18 minutes or less. ";
        QTest::newRow("half a minute over")
            << 7 << "You will have 7 questions and have to answer in 10 minutes and 30 seconds or less. ";
        // One question uses the singular forms "question" and "minute".
        QTest::newRow("one question")
            << 1 << "You will have 1 question and have to answer in 1 minute and 30 seconds or less. ";
    }

    void theNoticeTellsTheCountAndTheTime()
    {
        QFETCH(int, questions);
        QFETCH(QString, text);
        // The count is widened to qint64 before the multiplication.
        QCOMPARE(startNoticeText(questions, qint64(questions) * kSecondsPerQuestion), text);
    }

    // The draw of given questions: only those in the bank, each once, in the
    // order given; everything the last exam left is cleared as by a new draw.
    void aGivenDrawKeepsOrderAndClearsWhatTheLastExamLeft()
    {
        BankFixture &bank = m_program->bank;
        bank.addQuestions(2, 1, 10);
        // Leftovers of a previous exam: an answer mark, a marked question, a progress row and a
        // tblRandom row. The draw must clear all of them.
        bank.exec(QStringLiteral("UPDATE exam2 SET correctanswer3 = 1 WHERE ID = 4"));
        bank.exec(QStringLiteral("INSERT INTO marked_questions VALUES (2, 4)"));
        bank.exec(QStringLiteral("INSERT INTO exam_progress (exam, candidate) VALUES (2, 'Ada')"));
        bank.exec(QStringLiteral("INSERT INTO tblRandom VALUES (1, 1)"));
        Database &db = m_program->app.database();

        // ID 42 is not in the bank (1 to 10) and the second 9 repeats, so 9, 4, 2 remain in the
        // order given. They are numbered 1 to 3 in tblRandom.
        const Result<DrawnQuestions> drawn = drawGivenQuestions(db, 2, {9, 4, 42, 9, 2});
        QVERIFY2(drawn, qPrintable(drawn.error()));
        QCOMPARE(drawn->ids, (QList<qint64>{9, 4, 2}));
        QVERIFY(!drawn->tooFew);
        QCOMPARE(bank.column(QStringLiteral("SELECT sl_no || ':' || ID FROM tblRandom ORDER BY sl_no")),
                 (QVariantList{"1:9", "2:4", "3:2"}));
        QCOMPARE(bank.marks(2, 4), QStringLiteral("0000"));
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM marked_questions")).toInt(), 0);
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM exam_progress")).toInt(), 0);

        // When none of the IDs is in the bank, tooFew is set, and tblRandom is still emptied of
        // the earlier draw.
        const Result<DrawnQuestions> none = drawGivenQuestions(db, 2, {42, 43});
        QVERIFY2(none, qPrintable(none.error()));
        QVERIFY(none->tooFew);
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 0);
    }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
