// The score sheet: what a candidate sees at the end of an exam, printing,
// the way to the wrong answers, and Exit back to the main window.
#include "core/exam/ExamSession.h"
#include "core/exam/TickClock.h"
#include "gui/app/ExamFlow.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

const QStringList kValueLabels{"lblCandName",  "lblExamDate",      "lblExamTime", "lblExamTitle",
                               "lblPassScore", "lblScoreObtained", "Label1"};

} // namespace

// Each test starts from a fresh ProgramFixture with questions 1..60 drawn. cleanup fails the test
// if any prompt appeared that the test did not expect, then restores the default locale.
class TestScoreSheet : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup, so no window or bank state carries over between tests.
    std::unique_ptr<ProgramFixture> m_program;
    // Saved in init and restored in cleanup, because some tests call QLocale::setDefault.
    QLocale m_locale;

    QWidget *sheet() { return m_program->window(WindowId::ScoreSheet); }
    // Null when no exam is running, for example after Exit.
    ExamSession *session() { return m_program->app.flow().session(); }

    QString text(const char *label) { return child<QLabel>(sheet(), QString::fromLatin1(label))->text(); }
    QStringList valueTexts()
    {
        QStringList texts;
        for (const QString &name : kValueLabels)
            texts.append(child<QLabel>(sheet(), name)->text());
        return texts;
    }

    // 70 questions with key choice 1, of which IDs 1..60 were drawn; of the
    // drawn ones, the first `wrong` are left unanswered and the rest answered
    // right. The 10 never drawn are unanswered too and must not count.
    void prepareExam(int exam, int wrong)
    {
        m_program->bank.addQuestions(exam, 1, 70);
        // The bound value is `wrong`, so only IDs wrong+1..60 get key choice 1 marked. For wrong =
        // 19, IDs 20..60 are marked, which is 41 right. IDs 1..19 and 61..70 stay unmarked.
        m_program->bank.exec(QStringLiteral("UPDATE exam%1 SET correctanswer1 = 1 WHERE ID > ? AND ID <= 60").arg(exam),
                             {wrong});
    }
    void drawSixty()
    {
        // The CTE counts 60 down to 1 and stores sl_no = 61 − i. Draw position n therefore holds
        // question ID n.
        m_program->bank.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 60 UNION ALL SELECT i - 1 FROM n WHERE i > 1)"
                           " INSERT INTO tblRandom (sl_no, ID) SELECT 61 - i, i FROM n"));
    }

    // The exam window on the stored draw, for what happens before End Exam.
    bool runStoredExam(int exam)
    {
        // The start time comes from the fixture's fake clock, so the date and time shown stay
        // fixed.
        auto running = std::make_unique<ExamSession>(m_program->app.database(), exam, QStringLiteral("Ada Lovelace"),
                                                     m_program->fakes.clock.now());
        // runExam is called only when the stored draw opened.
        return running->openStoredDraw() && m_program->app.flow().runExam(std::move(running));
    }

private slots:
    void init()
    {
        m_locale = QLocale();
        m_program = std::make_unique<ProgramFixture>();
        // Runs in every test before any prepareExam, so all three exams use the same sixty IDs.
        drawSixty();
    }

    void cleanup()
    {
        // Any prompt the test did not consume fails the test, and the prompt texts go into the
        // failure message.
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
        QLocale::setDefault(m_locale);
    }

    void setUpShowsTheResultOfTheExamJustEnded_data()
    {
        QTest::addColumn<int>("exam");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("verdict");
        // The score is (60 − wrong) / 60 of 1000, as a whole number. 42/60 gives 700, and 41/60
        // gives 683.33, shown as 683. For the same 683, exams 2 and 3 expect different verdict
        // wording.
        QTest::newRow("exam 1, all right") << 1 << 0 << "1000/1000"
                                           << "Congratulations!";
        QTest::newRow("exam 2, 18 wrong") << 2 << 18 << "700/1000"
                                          << "Congratulations!"; // 42 of 60: the pass mark
        QTest::newRow("exam 2, 19 wrong") << 2 << 19 << "683/1000"
                                          << "Please try again!";
        QTest::newRow("exam 3, 19 wrong") << 3 << 19 << "683/1000"
                                          << "Sorry, Please try again!";
        QTest::newRow("exam 1, none answered") << 1 << 60 << "0/1000"
                                               << "Please try again!";
    }
    void setUpShowsTheResultOfTheExamJustEnded()
    {
        QFETCH(int, exam);
        QFETCH(int, wrong);
        QFETCH(QString, score);
        QFETCH(QString, verdict);
        // The other exams score 500, so a sheet counted from the wrong exam would show it.
        for (int other = 1; other <= 3; ++other)
            prepareExam(other, other == exam ? wrong : 30); // the other exams would score 500

        QWidget *shown = m_program->endStoredExam(exam);
        QVERIFY(shown && shown->isVisible());
        QVERIFY(!m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->isVisible(WindowId::Main));
        QCOMPARE(shown->objectName(), QStringLiteral("Form3"));
        QCOMPARE(shown->windowTitle(), QStringLiteral("Score Sheet"));
        QVERIFY(shown->windowState().testFlag(Qt::WindowMaximized));
        // Listed in kValueLabels order. The pass score shows 700/1000 in every row, while the
        // score and verdict come from the data row.
        QCOMPARE(valueTexts(), QStringList({"Ada Lovelace", "5 March, 2026", "14:07:09",
                                            "Varnex(318-740) Practice Exam", "700/1000", score, verdict}));
        // Neither a pass nor a fail shows a prompt.
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
    }

    void controlsCarryTheirNamesCaptionsAndDescriptions()
    {
        prepareExam(1, 0);
        m_program->endStoredExam(1);
        // Each entry splits on '=' into object name and caption, so no caption may contain '='.
        const QStringList captions{"lblScoreReport=Examination Score Report",
                                   "lblname=Name",
                                   "lblDate=Date",
                                   "lblExamination=Examination:",
                                   "lblPassingScore=Pass Score:",
                                   "lblYourScore=Your Score:"};
        for (const QString &entry : captions) {
            const QStringList parts = entry.split(QLatin1Char('='));
            QCOMPARE(child<QLabel>(sheet(), parts[0])->text(), parts[1]);
        }
        const QStringList descriptions{"Candidate name", "Exam date",  "Exam time", "Exam title",
                                       "Pass score",     "Your score", "Verdict"};
        for (int i = 0; i < kValueLabels.size(); ++i) {
            auto *label = child<QLabel>(sheet(), kValueLabels[i]);
            QCOMPARE(label->accessibleDescription(), descriptions[i]);
            QVERIFY(label->accessibleName().isEmpty()); // a label is read by its text
        }
        QCOMPARE(child<QPushButton>(sheet(), "cmdPrint")->text(), QStringLiteral("&Print"));
        QCOMPARE(child<QPushButton>(sheet(), "CmdAnswers")->text(), QStringLiteral("&View Answers"));
        // The trailing space in "&Exit " is part of the expected caption.
        QCOMPARE(child<QPushButton>(sheet(), "CmdExit")->text(), QStringLiteral("&Exit "));
        // Counted over the drawn questions only: the ten never drawn differ from their key.
        QCOMPARE(text("lblScoreObtained"), QStringLiteral("1000/1000"));
    }

    // A stray Space or Enter as the sheet opens neither prints nor clears the
    // marks: the focus starts on View Answers, and Tab follows the screen.
    void theSheetOpensWithTheFocusOnViewAnswers()
    {
        prepareExam(1, 2);
        m_program->endStoredExam(1);
        QCOMPARE(sheet()->focusWidget()->objectName(), QStringLiteral("CmdAnswers"));
        // The expected tab order, by object name, starting from View Answers.
        QCOMPARE(m_program->tabStops(WindowId::ScoreSheet), QStringLiteral("CmdAnswers CmdExit cmdPrint"));
        // Space activates the focused button, which opens the wrong answers and prints nothing.
        QTest::keyClick(sheet()->focusWidget(), Qt::Key_Space);
        QVERIFY(m_program->isVisible(WindowId::WrongAnswers1));
        QVERIFY(m_program->fakes.printer.printed.isEmpty());
    }

    void dateIsInEnglishAndTimeAsTheLocaleWritesIt_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("ended");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        const QDateTime march(QDate(2026, 3, 5), QTime(14, 7, 9));
        // The month is always written in English. The time follows the default locale: 24-hour in
        // German and French, and 12-hour with PM in US English.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << march << "5 March, 2026"
                                << "14:07:09";
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << march << "5 March, 2026"
                                    << "2:07:09 PM";
        // An end time just before midnight on the last day of the year.
        QTest::newRow("French, New Year's Eve")
            << QLocale(QLocale::French, QLocale::France) << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))
            << "31 December, 2026"
            << "23:59:58";
    }
    void dateIsInEnglishAndTimeAsTheLocaleWritesIt()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, ended);
        QFETCH(QString, date);
        QFETCH(QString, time);
        // cleanup restores the locale saved in init.
        QLocale::setDefault(locale);
        // The fake clock's time becomes the end time shown on the sheet.
        m_program->fakes.clock.time = ended;
        prepareExam(2, 0);
        m_program->endStoredExam(2);
        QCOMPARE(text("lblExamDate"), date);
        QCOMPARE(text("lblExamTime"), time);
    }

    void printSendsAnImageOfTheWholeWindow()
    {
        prepareExam(2, 5);
        QWidget *shown = m_program->endStoredExam(2);
        const QStringList before = valueTexts();
        m_program->click(WindowId::ScoreSheet, "cmdPrint");
        QCOMPARE(m_program->fakes.printer.printed.size(), 1);
        const QImage &image = m_program->fakes.printer.printed.first();
        // The image is in device pixels. At a ratio of 2, an 800×600 window gives 1600×1200.
        QCOMPARE(image.size(), shown->size() * shown->devicePixelRatio());
        QVERIFY(shown->isVisible());
        // Printing leaves every value label as it was.
        QCOMPARE(valueTexts(), before);
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
    }

    void printAltPAlsoPrints()
    {
        prepareExam(2, 5);
        QWidget *shown = m_program->endStoredExam(2);
        // Alt+P is sent only after the window is active, so the key event reaches the sheet.
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTest::keyClick(shown, Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(m_program->fakes.printer.printed.size(), 1); // a mnemonic clicks after a short delay
    }

    void printFailureIsToldAndTheSheetStaysAsItWas()
    {
        prepareExam(2, 5);
        QWidget *shown = m_program->endStoredExam(2);
        const QStringList before = valueTexts();
        m_program->fakes.printer.failure =
            QStringLiteral("No printer is installed, or none is set as the default printer.");
        m_program->click(WindowId::ScoreSheet, "cmdPrint");
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        const FakePrompts::Shown &told = m_program->fakes.prompts.shown().first();
        QCOMPARE(told.kind, FakePrompts::Shown::Message);
        QCOMPARE(told.text,
                 QStringLiteral("The score sheet was not printed. No printer is installed, or none is set as the "
                                "default printer."));
        QVERIFY(told.title.isEmpty()); // the application title
        QVERIFY(m_program->fakes.printer.printed.isEmpty());
        QVERIFY(shown->isVisible());
        QVERIFY(!m_program->isVisible(WindowId::Main));
        QCOMPARE(valueTexts(), before);
        QVERIFY(session() && session()->exam() == 2); // the exam is not over
        // Question 20 keeps its marks, so a failed print clears nothing.
        QCOMPARE(m_program->bank.marks(2, 20), QStringLiteral("1000"));
    }

    // Exam 2 with 19 wrong of 60 drawn: the right count, the time, and the
    // objectives of a scripted exam weakest first (IDs 1..19 are the wrong
    // ones; 61..70 were never drawn); no table without objectives.
    void theSheetShowsTheRightCountTheTimeAndTheObjectives_data()
    {
        QTest::addColumn<bool>("objectives");
        QTest::newRow("with objectives") << true;
        QTest::newRow("without") << false;
    }
    void theSheetShowsTheRightCountTheTimeAndTheObjectives()
    {
        QFETCH(bool, objectives);
        prepareExam(2, 19);
        // The exam window opens without ending, so objectives and ticks can be added before End
        // Exam.
        QVERIFY(runStoredExam(2)); // the bank is open: the program's tables are there
        if (objectives) {
            // The CTE counts from the first bound value to the second and inserts one row for exam
            // 2 per ID, with the given objective.
            const QString add = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < ?) INSERT INTO question_objectives SELECT 2, i, ? FROM n");
            m_program->bank.exec(add, {1, 10, QStringLiteral("1 Basics")});     // 10 of 10 wrong
            m_program->bank.exec(add, {11, 30, QStringLiteral("2.3 Routing")}); // 9 of 20 wrong
            m_program->bank.exec(add, {31, 70, QStringLiteral("3 Security")});  // 0 of 30 drawn wrong
            // This row belongs to exam 1 and must not appear in exam 2's table.
            m_program->bank.exec(QStringLiteral("INSERT INTO question_objectives VALUES (1, 5, 'Another exam')"));
        }
        // 754 ticks are 12 × 60 + 34, which the sheet shows as 00:12:34.
        for (int tick = 0; tick < 754; ++tick)
            session()->clock().tick();
        m_program->endExam();

        // 60 drawn minus 19 wrong gives 41.
        QCOMPARE(text("lblRightCount"), QStringLiteral("41 of 60 right"));
        QCOMPARE(text("lblTimeUsed"), QStringLiteral("Time used: 00:12:34"));
        QCOMPARE(text("lblScoreObtained"), QStringLiteral("683/1000"));
        auto *table = child<QWidget>(sheet(), "objectiveScores");
        QCOMPARE(table->isVisible(), objectives);
        QStringList cells;
        for (const QLabel *cell : table->findChildren<QLabel *>())
            cells.append(cell->text());
        // The cells come in header-then-row order, weakest objective first. Basics has 0 of 10
        // right, giving 0/1000. Routing has 11 of 20, giving 550/1000. Security has 30 of 30,
        // giving 1000/1000; it counts only its 30 drawn IDs, not the 40 assigned.
        const QStringList expected{"Objective",  "Questions", "Right",       "Score",    "1 Basics", "10",
                                   "0",          "0/1000",    "2.3 Routing", "20",       "11",       "550/1000",
                                   "3 Security", "30",        "30",          "1000/1000"};
        // Without objectives the table is hidden and holds no labels.
        QCOMPARE(cells, objectives ? expected : QStringList());
    }

    // Save as PDF writes the page the printout has to the file chosen, from
    // the sheet and from the wrong answers; Cancel writes nothing, and a file
    // that cannot be written is told.
    void saveAsPdfWritesTheChosenFile_data()
    {
        QTest::addColumn<WindowId>("window");
        QTest::addColumn<QString>("notSaved");
        QTest::newRow("score sheet") << WindowId::ScoreSheet << "The score sheet was not saved.";
        QTest::newRow("wrong answers") << WindowId::WrongAnswers2 << "The question was not saved.";
    }
    void saveAsPdfWritesTheChosenFile()
    {
        QFETCH(WindowId, window);
        QFETCH(QString, notSaved);
        prepareExam(2, 5);
        m_program->endStoredExam(2);
        if (window != WindowId::ScoreSheet)
            m_program->click(WindowId::ScoreSheet, "CmdAnswers");
        // The queued cancel answers the save dialog, so no PDF appears in the bank folder.
        m_program->fakes.prompts.queueCancel();
        m_program->click(window, "cmdSavePdf");
        QCOMPARE(QDir(m_program->bank.folder()).entryList({"*.pdf"}), QStringList());

        const QString file = m_program->bank.folder() + QStringLiteral("/sheet.pdf");
        // The queued name is returned by the next save dialog.
        m_program->fakes.prompts.queueInput(file);
        m_program->click(window, "cmdSavePdf");
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.size() > 1000);
        // The file begins with the PDF header.
        QCOMPARE(written.read(5), QByteArray("%PDF-"));
        // Only the two save dialogs were shown, so a successful save shows no message.
        QCOMPARE(m_program->fakes.prompts.shown().size(), 2);
        QCOMPARE(m_program->fakes.prompts.shown().last().kind, FakePrompts::Shown::SaveFile);
        // Saving a PDF does not go through the printer.
        QVERIFY(m_program->fakes.printer.printed.isEmpty());

        // The folder does not exist, so the write must fail.
        const QString nowhere = m_program->bank.folder() + QStringLiteral("/no such folder/sheet.pdf");
        m_program->fakes.prompts.queueInput(nowhere);
        m_program->click(window, "cmdSavePdf");
        // The message is the window's own sentence followed by the path in native separators.
        QCOMPARE(m_program->fakes.prompts.texts().last(),
                 notSaved
                     + QStringLiteral(" The file %1 could not be written.").arg(QDir::toNativeSeparators(nowhere)));
        // The window stays open after the failure.
        QVERIFY(m_program->isVisible(window));
    }

    void viewAnswersHandsOverAndTheSheetComesBackUnchanged_data()
    {
        QTest::addColumn<int>("exam");
        QTest::addColumn<WindowId>("review");
        QTest::newRow("exam 1") << 1 << WindowId::WrongAnswers1;
        QTest::newRow("exam 2") << 2 << WindowId::WrongAnswers2;
        QTest::newRow("exam 3") << 3 << WindowId::WrongAnswers3;
    }
    void viewAnswersHandsOverAndTheSheetComesBackUnchanged()
    {
        QFETCH(int, exam);
        QFETCH(WindowId, review);
        prepareExam(exam, 3);
        QWidget *shown = m_program->endStoredExam(exam);
        const QStringList before = valueTexts();

        m_program->click(WindowId::ScoreSheet, "CmdAnswers");
        QVERIFY(!shown->isVisible());
        QVERIFY(m_program->isVisible(review));
        // Only the wrong-answers window for this exam number is created.
        for (WindowId other : {WindowId::WrongAnswers1, WindowId::WrongAnswers2, WindowId::WrongAnswers3})
            if (other != review)
                QVERIFY(!m_program->window(other));

        // Later marks and a later time must not show: nothing is counted again.
        m_program->bank.exec(QStringLiteral("UPDATE exam%1 SET correctanswer1 = 0").arg(exam));
        // The clock moves a day forward. The sheet must still show the end time it was built with.
        m_program->fakes.clock.time = m_program->fakes.clock.time.addDays(1);
        m_program->click(review, "cmdScoreRep");
        QVERIFY(!m_program->isVisible(review));
        // The same widget comes back, not a rebuilt one.
        QCOMPARE(sheet(), shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(valueTexts(), before);
    }

    // The wrong answers that cannot be read are told; the window opens empty
    // and Score Report leads back to the sheet as it was.
    void viewAnswersThatCannotBeReadStillLeadsBackToTheSheet()
    {
        prepareExam(2, 3);
        QWidget *shown = m_program->endStoredExam(2);
        const QStringList before = valueTexts();
        // Dropping exam22 makes the wrong answers unreadable. The message must name that table.
        m_program->bank.exec(QStringLiteral("DROP TABLE exam22"));

        m_program->click(WindowId::ScoreSheet, "CmdAnswers");
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        QVERIFY2(m_program->fakes.prompts.texts().first().contains(QStringLiteral("exam22")),
                 qPrintable(m_program->fakes.prompts.texts().first()));
        QVERIFY(m_program->isVisible(WindowId::WrongAnswers2));
        // The answer text stays empty when nothing could be read.
        QVERIFY(m_program->control<QTextEdit>(WindowId::WrongAnswers2, "Text1")->toPlainText().isEmpty());

        m_program->click(WindowId::WrongAnswers2, "cmdScoreRep");
        QCOMPARE(sheet(), shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(valueTexts(), before);
    }

    void exitClearsThisExamsMarksAndGoesBackToTheMainWindow_data()
    {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("Exit button") << false;
        QTest::newRow("window frame") << true;
    }
    void exitClearsThisExamsMarksAndGoesBackToTheMainWindow()
    {
        QFETCH(bool, byFrame);
        for (int exam = 1; exam <= 3; ++exam)
            prepareExam(exam, 10);
        m_program->bank.exec(QStringLiteral("UPDATE exam2 SET correctanswer2 = 1, correctanswer4 = 1 WHERE ID > 60"));
        // The candidate ends on question 3 and visits the wrong answers before Exit.
        QVERIFY(runStoredExam(2));
        m_program->click(WindowId::Exam, "CmdNextQ");
        m_program->click(WindowId::Exam, "CmdNextQ");
        // After two Next clicks the counter reads 3.
        QCOMPARE(m_program->control<QLabel>(WindowId::Exam, "LblRec_Count")->text(), QStringLiteral("3"));
        m_program->endExam();
        // A QPointer lets the test see the widget become null once it is deleted.
        QPointer<QWidget> shown = sheet();
        m_program->click(WindowId::ScoreSheet, "CmdAnswers");
        m_program->click(WindowId::WrongAnswers2, "cmdScoreRep");
        // Both windows still exist but are hidden while the sheet is back.
        const QList<QPointer<QWidget>> left{m_program->window(WindowId::Exam),
                                            m_program->window(WindowId::WrongAnswers2)};
        for (const QPointer<QWidget> &window : left)
            QVERIFY(window && !window->isVisible());

        // Closing by the frame must take the same path as the Exit button.
        if (byFrame)
            shown->close();
        else
            m_program->click(WindowId::ScoreSheet, "CmdExit");

        for (int id = 1; id <= 70; ++id)
            QCOMPARE(m_program->bank.marks(2, id), QStringLiteral("0000"));
        // The other exams keep their marks: ID 5 stays unanswered and ID 20 stays right.
        for (int exam : {1, 3}) {
            QCOMPARE(m_program->bank.marks(exam, 5), QStringLiteral("0000"));  // left unanswered
            QCOMPARE(m_program->bank.marks(exam, 20), QStringLiteral("1000")); // answered, untouched
        }
        QVERIFY(!session());
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(!shown->isVisible());
        // The fixture no longer hands out these windows, though the widgets may still await
        // deletion.
        QVERIFY(!sheet());
        for (WindowId id : {WindowId::Exam, WindowId::WrongAnswers1, WindowId::WrongAnswers2, WindowId::WrongAnswers3,
                            WindowId::ExhibitViewer})
            QVERIFY(!m_program->window(id));
        // Flushing the deferred deletes nulls every QPointer, so the windows were scheduled for
        // deletion rather than kept.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shown);
        for (const QPointer<QWidget> &window : left)
            QVERIFY(!window);

        // The next exam of the same number starts on question 1 and builds its
        // sheet afresh from the cleared marks.
        m_program->endStoredExam(2, QStringLiteral("Grace"));
        QCOMPARE(m_program->control<QLabel>(WindowId::Exam, "LblRec_Count")->text(), QStringLiteral("1"));
        QCOMPARE(text("lblCandName"), QStringLiteral("Grace"));
        QCOMPARE(text("lblScoreObtained"), QStringLiteral("0/1000"));
    }

    void exitThatCannotClearTheMarksKeepsTheSheet()
    {
        prepareExam(2, 10);
        QWidget *shown = m_program->endStoredExam(2);
        const QStringList before = valueTexts();
        // Every UPDATE on exam2 now aborts with 'disk I/O error', so clearing the marks fails.
        m_program->bank.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON exam2 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));

        m_program->click(WindowId::ScoreSheet, "CmdExit");
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        const FakePrompts::Shown &told = m_program->fakes.prompts.shown().first();
        QCOMPARE(told.kind, FakePrompts::Shown::Message);
        QVERIFY2(told.text.contains(QStringLiteral("disk I/O error")), qPrintable(told.text));
        QVERIFY(told.title.isEmpty());
        // The marks stay, the session stays and the sheet stays unchanged.
        QCOMPARE(m_program->bank.marks(2, 20), QStringLiteral("1000"));
        QVERIFY(session()); // the exam is not over
        QCOMPARE(sheet(), shown);
        QVERIFY(shown->isVisible());
        QVERIFY(!m_program->isVisible(WindowId::Main));
        QCOMPARE(valueTexts(), before);

        // Once the bank takes the change again, Exit goes through.
        m_program->bank.exec(QStringLiteral("DROP TRIGGER refuse"));
        // Once the trigger is gone, closing by the frame clears the marks and returns to the main
        // window.
        shown->close();
        QCOMPARE(m_program->bank.marks(2, 20), QStringLiteral("0000"));
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(!sheet());
        QVERIFY(!session());
    }

    // The bank gives way between the last move and End Exam: the count fails.
    void aBankThatCannotBeReadIsToldAndTheSheetStays()
    {
        prepareExam(2, 0);
        QVERIFY(runStoredExam(2));
        // The table vanishes after the exam window opened, so the count at End Exam fails. The
        // message must name varnex09.mdb.
        m_program->bank.exec(QStringLiteral("DROP TABLE exam22"));
        m_program->endExam();
        QWidget *shown = sheet();
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        QVERIFY2(m_program->fakes.prompts.texts().first().contains(QStringLiteral("varnex09.mdb")),
                 qPrintable(m_program->fakes.prompts.texts().first()));
        QVERIFY(shown && shown->isVisible());
        // The score and verdict labels stay empty, while the other values are still filled in.
        QCOMPARE(valueTexts(), QStringList({"Ada Lovelace", "5 March, 2026", "14:07:09",
                                            "Varnex(318-740) Practice Exam", "700/1000", "", ""}));
    }

    // A schedule that refuses the answers is told; the result stands and is kept.
    void aScheduleThatCannotBeWrittenIsToldAndTheResultStands()
    {
        prepareExam(2, 0);
        QVERIFY(runStoredExam(2));
        // Every insert into study_schedule aborts with 'refused'.
        m_program->bank.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON study_schedule "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        m_program->endExam();
        const QStringList told = m_program->fakes.prompts.texts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("The result is kept in your history, but its answers could "
                                                        "not be added to your study schedule."))
                     && told.first().contains(QStringLiteral("refused")),
                 qPrintable(told.first()));
        QCOMPARE(text("lblScoreObtained"), QStringLiteral("1000/1000"));
        // The attempt is still stored, exactly once.
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT count(*) FROM attempts")).toInt(), 1);
    }

    // A bank review is no timed exam: it leads to no score sheet and no wrong
    // answers, and an Exit then clears no marks.
    void withoutATimedExamThereIsNoSheet()
    {
        prepareExam(2, 10);
        // The menu opens a bank review for exam 2, not a timed exam.
        m_program->control<QAction>(WindowId::Main, "menuFileSubExam2")->trigger();
        QVERIFY(m_program->isVisible(WindowId::Review2));
        m_program->click(WindowId::Review2, "cmdEnd");
        QVERIFY(m_program->isVisible(WindowId::Main));

        ExamFlow &flow = m_program->app.flow();
        QVERIFY(!flow.session());
        // With no session, these calls open no window.
        flow.showScoreSheet();
        flow.viewWrongAnswers();
        QVERIFY(!sheet());
        QVERIFY(!m_program->window(WindowId::WrongAnswers2));
        // exitExam still returns true and leaves question 20's marks as they were.
        QVERIFY(flow.exitExam());
        QVERIFY(m_program->isVisible(WindowId::Main));
        QCOMPARE(m_program->bank.marks(2, 20), QStringLiteral("1000"));
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
    }
};

QTEST_MAIN(TestScoreSheet)
#include "tst_scoresheet.moc"
