// The exam session and the bank review below the windows: question numbers
// that follow the position, marks written at every move, the countdown, the
// exhibit rule, the results and the reset at Exit.
#include "core/db/DataSource.h"
#include "core/db/Database.h"
#include "core/exam/ExamSession.h"
#include "core/exam/QuestionRules.h"
#include "core/exam/ReviewSession.h"
#include "core/exam/TickClock.h"
#include "support/BankFixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

namespace {

// A fixed start time is given to every session, so the test can compare startedAt exactly.
const QDateTime kStarted(QDate(2026, 3, 5), QTime(14, 7, 9));

// Stores a draw in tblRandom in the order given.
void storeDraw(BankFixture &bank, const QList<int> &ids)
{
    // The slot is raised before each insert, so sl_no counts from 1 in list order: {3, 1, 2} is
    // stored as (1, 3), (2, 1), (3, 2).
    int slot = 0;
    for (int id : ids)
        bank.exec(QStringLiteral("INSERT INTO tblRandom (sl_no, ID) VALUES (?, ?)"), {++slot, id});
}

// Counts the commits made on the connection and the rows they changed.
class CommitCount
{
public:
    // The QSQLITE driver's handle() holds a sqlite3 pointer, so the cast gets the raw connection
    // behind the Database. The total-changes baseline is taken here, so changes() counts only rows
    // written after construction.
    explicit CommitCount(Database &db)
        : m_handle(*static_cast<sqlite3 *const *>(db.connection().driver()->handle().constData()))
        , m_changesBefore(sqlite3_total_changes(m_handle))
    {
        // The hook gets this object as its user data, so the object must stay alive while the hook
        // is registered.
        sqlite3_commit_hook(m_handle, &CommitCount::counted, this);
    }
    // Removing the hook stops SQLite from calling counted() with a pointer to an object that no
    // longer exists.
    ~CommitCount() { sqlite3_commit_hook(m_handle, nullptr, nullptr); }
    int commits() const { return m_commits; }
    // sqlite3_total_changes counts the rows inserted, updated or deleted on the connection, so the
    // difference is the number of rows changed since the baseline.
    int changes() const { return sqlite3_total_changes(m_handle) - m_changesBefore; }

private:
    // Returning 0 lets each commit go ahead; a nonzero return would turn the commit into a
    // rollback.
    static int counted(void *self)
    {
        ++static_cast<CommitCount *>(self)->m_commits;
        return 0;
    }
    sqlite3 *m_handle;
    int m_changesBefore;
    int m_commits = 0;
};

} // namespace

class TestExamSession : public QObject
{
    Q_OBJECT

private slots:
    // The bank has 70 questions, so start must pick 60 of them; the seeded generator makes the
    // draw repeatable. The mark set on ID 70 beforehand must read "0000" after start, which shows
    // that starting clears marks left by an earlier exam.
    void aStartedExamOpensOnQuestionOneOfSixtyDrawn()
    {
        BankFixture bank;
        bank.addQuestions(2, 1, 70);
        bank.exec(QStringLiteral("UPDATE exam2 SET correctanswer3 = 1 WHERE ID = 70")); // left by an earlier exam
        Database db;
        ExamSession session(db, 2, QStringLiteral("Ada"), kStarted);
        QRandomGenerator random(9);
        const Result<ExamSession::Start> started = session.start(random);
        QVERIFY2(started, qPrintable(started.error()));
        QCOMPARE(*started, ExamSession::Start::Started);

        QCOMPARE(session.drawnIds().size(), 60);
        QCOMPARE(bank.value(QStringLiteral("SELECT ID FROM tblRandom WHERE sl_no = 1")).toLongLong(),
                 session.drawnIds().first());
        QCOMPARE(session.currentId(), session.drawnIds().first());
        QCOMPARE(session.questionNumber(), 1);
        QCOMPARE(session.candidateName(), QStringLiteral("Ada"));
        QCOMPARE(session.startedAt(), kStarted);
        QCOMPARE(bank.marks(2, 70), QStringLiteral("0000"));
    }

    void tooFewQuestionsStartNothing()
    {
        BankFixture bank;
        // 59 questions is one fewer than the 60 that a start draws. The Result is still a success
        // carrying TooFewQuestions, and no draw is stored.
        bank.addQuestions(1, 1, 59);
        Database db;
        ExamSession session(db, 1, QString(), kStarted);
        QRandomGenerator random(1);
        const Result<ExamSession::Start> started = session.start(random);
        QVERIFY(started);
        QCOMPARE(*started, ExamSession::Start::TooFewQuestions);
        QVERIFY(!session.questions().hasCurrentRow());
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 0);
    }

    // Wrong data in a bank stops the start with a message naming the table and
    // the IDs, never with a silent stop or a score that counts a question as right.
    void wrongDataStopsTheStartAndSaysWhere_data()
    {
        // Each row names one fault and the parts the error message must contain; every message
        // must also point to the database file in the folder.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("a drawn question without its key row") << "keyless" << QStringList{"7", "exam11", "no row"};
        QTest::newRow("IDs that are not whole numbers")
            << "text ids" << QStringList{"\"Q1\"", "exam1", "whole numbers"};
        QTest::newRow("drawn IDs the answer sheet lacks") << "sheetless" << QStringList{"IDs 101, 102", "exam1"};
    }
    void wrongDataStopsTheStartAndSaysWhere()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, said);
        BankFixture bank;
        Database db;
        ExamSession session(db, 1, QString(), kStarted);
        QString message;
        // Here the draw refers to IDs 101 and 102 after their exam1 rows were deleted, so the
        // failure comes from openStoredDraw rather than from start.
        if (fault == QLatin1String("sheetless")) {
            bank.addQuestions(1, 101, 2);
            bank.exec(QStringLiteral("DELETE FROM exam1"));
            storeDraw(bank, {101, 102});
            const Result<void> opened = session.openStoredDraw();
            QVERIFY(!opened);
            message = opened.error();
        } else {
            bank.addQuestions(1, 1, 60);
            if (fault == QLatin1String("keyless")) {
                bank.exec(QStringLiteral("DELETE FROM exam11 WHERE ID = 7"));
            } else {
                // CREATE TABLE AS copies no constraints, so the rebuilt ID column accepts text,
                // and the UPDATE turns IDs 1 and 2 into "Q1" and "Q2".
                bank.exec(QStringLiteral("CREATE TABLE loose AS SELECT * FROM exam1"));
                bank.exec(QStringLiteral("DROP TABLE exam1"));
                bank.exec(QStringLiteral("ALTER TABLE loose RENAME TO exam1"));
                bank.exec(QStringLiteral("UPDATE exam1 SET ID = 'Q' || ID WHERE ID <= 2"));
                // For this row the test checks that tblRandom still holds only 42, so a start that
                // fails must leave the earlier draw in place.
                storeDraw(bank, {42}); // an earlier draw, kept
            }
            QRandomGenerator random(3);
            const Result<ExamSession::Start> started = session.start(random);
            QVERIFY(!started);
            message = started.error();
            if (fault == QLatin1String("text ids"))
                QCOMPARE(bank.column(QStringLiteral("SELECT ID FROM tblRandom")), QVariantList({42}));
        }
        for (const QString &part : said)
            QVERIFY2(message.contains(part), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("varnex09.mdb in the folder")), qPrintable(message));
    }

    void theQuestionNumberFollowsThePositionAndStopsAtTheEnds()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 3);
        storeDraw(bank, {3, 1, 2});
        Database db;
        ExamSession session(db, 1, QString(), kStarted);
        QVERIFY(session.openStoredDraw());
        QCOMPARE(session.drawnIds(), QList<qint64>({3, 1, 2}));

        // Going back from question 1 stays on 1, and going on from question 3 stays on 3, yet both
        // moves still return true. Only the number stops at the ends.
        const QList<std::pair<bool, int>> steps{{false, 1}, {true, 2},  {true, 3}, {true, 3},
                                                {false, 2}, {false, 1}, {false, 1}};
        // The number is a position in the stored order, not an ID: number 2 shows ID 1 because the
        // draw was stored as {3, 1, 2}.
        const QList<qint64> idAt{3, 1, 2};
        for (const auto &[forward, number] : steps) {
            QVERIFY(forward ? session.next() : session.previous());
            QCOMPARE(session.questionNumber(), number);
            QCOMPARE(session.currentId(), idAt.at(number - 1));
        }
    }

    void marksAreWrittenAtEveryMoveAndTheLastAtFinish()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 3);
        storeDraw(bank, {2, 3});
        Database db;
        ExamSession session(db, 1, QString(), kStarted);
        QVERIFY(session.openStoredDraw());

        // A tick is kept in the row on screen and reaches the table only when the session moves
        // on. This is why ID 2 still reads "0000" until next().
        QVERIFY(session.questions().setField(QStringLiteral("correctanswer2"), 1));
        QCOMPARE(bank.marks(1, 2), QStringLiteral("0000")); // the question is still on screen
        QVERIFY(session.next());
        QCOMPARE(bank.marks(1, 2), QStringLiteral("0100"));
        QVERIFY(session.questions().setField(QStringLiteral("correctanswer1"), 1));
        // finish writes the marks of the question still on screen, here ID 3 with correctanswer1.
        QVERIFY(session.finish());
        QVERIFY(session.isFinished());
        QCOMPARE(bank.marks(1, 3), QStringLiteral("1000"));

        // Question 2 is wrong (key 1), 3 right; question 1 was never drawn and does not count.
        const Result<int> wrong = session.countWrongAnswers();
        QVERIFY2(wrong, qPrintable(wrong.error()));
        QCOMPARE(*wrong, 1);

        // clearMarks resets every question in the bank, including ID 1, which was never drawn.
        QVERIFY(session.clearMarks());
        for (int id = 1; id <= 3; ++id)
            QCOMPARE(bank.marks(1, id), QStringLiteral("0000"));
    }

    // A move is one commit: the marks that changed and the progress at the
    // question arrived at together, or the progress alone.
    void aMoveIsOneCommitOfWhatChanged_data()
    {
        QTest::addColumn<QStringList>("ticks"); // toggled on the first question, in this order
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("marks");
        // The expected changes are the rows a move writes. One tick changes the mark row of ID 2
        // plus the progress row, which makes 2.
        QTest::newRow("ticked") << QStringList{QStringLiteral("correctanswer2")} << 2 << QStringLiteral("0100");
        QTest::newRow("two ticks") << QStringList{QStringLiteral("correctanswer1"), QStringLiteral("correctanswer3")}
                                   << 2 << QStringLiteral("1010");
        // Ticking and then unticking the same field leaves the marks as stored, so only the
        // progress row changes.
        QTest::newRow("ticked and unticked")
            << QStringList{QStringLiteral("correctanswer2"), QStringLiteral("correctanswer2")} << 1
            << QStringLiteral("0000");
        QTest::newRow("nothing ticked") << QStringList{} << 1 << QStringLiteral("0000");
    }

    void aMoveIsOneCommitOfWhatChanged()
    {
        QFETCH(QStringList, ticks);
        QFETCH(int, changes);
        QFETCH(QString, marks);
        BankFixture bank;
        bank.addQuestions(1, 1, 3);
        storeDraw(bank, {2, 3, 1});
        Database db;
        ExamSession session(db, 1, QString(), kStarted);
        QVERIFY(session.openStoredDraw());
        for (const QString &field : std::as_const(ticks))
            QVERIFY(session.questions().setField(field, session.questions().field(field).toInt() == 0 ? 1 : 0));

        // The counter is created after the ticks, so it sees only what next() commits.
        const CommitCount counted(db);
        QVERIFY(session.next());
        QCOMPARE(counted.commits(), 1);
        QCOMPARE(counted.changes(), changes);
        QCOMPARE(bank.marks(1, 2), marks);
        // The progress position is 1 after moving to the second question, so positions in
        // exam_progress count from 0.
        QCOMPARE(bank.value(QStringLiteral("SELECT position FROM exam_progress")).toInt(), 1);
    }

    void marksThatCannotBeWrittenKeepTheExamOpen()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 2);
        storeDraw(bank, {1, 2});
        // The trigger aborts every UPDATE on exam1, so every write of marks fails.
        bank.exec(QStringLiteral(
            "CREATE TRIGGER full BEFORE UPDATE ON exam1 BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        Database db;
        ExamSession session(db, 1, QString(), kStarted);
        QVERIFY(session.openStoredDraw());
        QSignalSpy reported(&session.questions(), &DataSource::errorOccurred);
        QVERIFY(session.questions().setField(QStringLiteral("correctanswer4"), 1));
        QVERIFY(!session.next());
        QVERIFY(!session.finish());
        QVERIFY(!session.isFinished());
        QCOMPARE(session.questionNumber(), 1);
        // Two signals are expected, one for the failed next and one for the failed finish. The
        // question number stays at 1, and the clock still has time left.
        QCOMPARE(reported.count(), 2);
        QVERIFY(session.clock().secondsLeft() > 0);
    }

    void theShownAnswerIsTheQuestionOnScreen()
    {
        BankFixture bank;
        bank.addQuestions(3, 1, 2);
        storeDraw(bank, {2, 1});
        Database db;
        ExamSession session(db, 3, QString(), kStarted);
        QVERIFY(session.openStoredDraw());
        QVERIFY(session.next());
        // After next the question on screen is ID 1, the second in the draw. recordShownAnswer
        // returns that ID and inserts it into showans.
        const Result<qint64> shown = session.recordShownAnswer();
        QVERIFY(shown);
        QCOMPARE(*shown, 1);
        QCOMPARE(bank.column(QStringLiteral("SELECT id FROM showans")), QVariantList({1}));
    }

    void theCountdownRunsNinetyMinutes()
    {
        BankFixture bank;
        Database db;
        ExamSession session(db, 1, QString(), kStarted);
        TickClock &clock = session.clock();
        QSignalSpy shown(&clock, &TickClock::ticked);
        QSignalSpy timeUp(&clock, &TickClock::timeUp);
        // 5400 seconds is 90 minutes.
        QCOMPARE(clock.secondsLeft(), 5400);
        clock.start();
        // After 5399 ticks one second remains, so the last ticked value is 1 and timeUp has not
        // yet fired.
        for (int tick = 0; tick < 5399; ++tick)
            clock.tick();
        QCOMPARE(shown.last().first().toLongLong(), 1);
        QCOMPARE(timeUp.count(), 0);
        // The 5400th tick emits 0, fires timeUp exactly once and stops the clock.
        clock.tick();
        QCOMPARE(shown.last().first().toLongLong(), 0);
        QCOMPARE(timeUp.count(), 1);
        QVERIFY(!clock.isRunning());
    }

    void onlyANonEmptyFileNameIsAnExhibit_data()
    {
        QTest::addColumn<QVariant>("diagram");
        QTest::addColumn<bool>("exhibit");
        QTest::newRow("Null") << QVariant() << false;
        // A null value and an empty string are not exhibits. A single blank counts as one, so the
        // file name is not trimmed.
        QTest::newRow("empty text") << QVariant(QString()) << false;
        QTest::newRow("a blank") << QVariant(QStringLiteral(" ")) << true;
        QTest::newRow("file name") << QVariant(QStringLiteral("e1.png")) << true;
    }
    void onlyANonEmptyFileNameIsAnExhibit()
    {
        QFETCH(QVariant, diagram);
        QFETCH(bool, exhibit);
        BankFixture bank;
        bank.addQuestion(1, {1, {}, {1}, {}, diagram});
        storeDraw(bank, {1});
        Database db;
        ExamSession session(db, 1, QString(), kStarted);
        QVERIFY(session.openStoredDraw());
        QCOMPARE(session.exhibit().has_value(), exhibit);
        if (exhibit)
            QCOMPARE(*session.exhibit(), diagram.toString());
        // questions::exhibitFile must apply the same rule as the session's exhibit().
        QCOMPARE(questions::exhibitFile(diagram).has_value(), exhibit);
    }

    void aReviewStepsThroughTheKeyFromQuestionOne()
    {
        BankFixture bank;
        // The question IDs here are 5, 6 and 7, so the third question of the review is ID 7.
        bank.addQuestions(2, 5, 3);
        Database db;
        ReviewSession review(db, 2);
        QVERIFY(review.open());
        QCOMPARE(review.questionNumber(), 1);
        // previous on the first question stays on 1 and still returns true. The third next from
        // question 1 likewise stays on 3.
        QVERIFY(review.previous());
        QCOMPARE(review.questionNumber(), 1);
        QVERIFY(review.next());
        QVERIFY(review.next());
        QVERIFY(review.next());
        QCOMPARE(review.questionNumber(), 3);
        QCOMPARE(review.key().field(QStringLiteral("ID")).toInt(), 7);
        // first returns to question 1 from any position.
        QVERIFY(review.first());
        QCOMPARE(review.questionNumber(), 1);
    }

    void aReviewOfAnEmptyKeyShowsQuestionOneAndMovesNowhere()
    {
        // No questions are added for bank 3, yet open succeeds and the number reads 1. next
        // returns false, and there is no exhibit.
        BankFixture bank;
        Database db;
        ReviewSession review(db, 3);
        QVERIFY(review.open());
        QCOMPARE(review.questionNumber(), 1);
        QVERIFY(!review.next());
        QVERIFY(!review.exhibit());
    }
};

// The tests need no widgets, so the suite runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestExamSession)
#include "tst_examsession.moc"
