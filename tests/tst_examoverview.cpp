// The exam window's overview of all questions, the mark for review, End
// Exam's question about open questions, and the warnings before time-out.
#include "core/exam/ExamSession.h"
#include "core/exam/TickClock.h"
#include "gui/exam/QuestionOverview.h"
#include "support/ProgramFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

// Each slot starts a 60-question mixed exam through startExam and works the overview, the review
// mark and the end question; cleanup fails a slot that left an unexpected prompt.
class TestExamOverview : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    // Dereferences the flow's session, so it may only be called once startExam has opened an exam.
    ExamSession &session() { return *m_program->app.flow().session(); }
    // These helpers find the exam window's controls by object name; questionNumber and shownId
    // parse the label and the ID box as numbers.
    QuestionOverview *overview() { return m_program->control<QuestionOverview>(WindowId::Exam, "lstQuestions"); }
    QCheckBox *markBox() { return m_program->control<QCheckBox>(WindowId::Exam, "chkMarkForReview"); }
    int questionNumber() { return m_program->control<QLabel>(WindowId::Exam, "LblRec_Count")->text().toInt(); }
    qint64 shownId() { return m_program->control<QLineEdit>(WindowId::Exam, "Text1")->text().toLongLong(); }

    // What assistive technology is told of cell n (from 1).
    QString cellSaid(int n)
    {
        // Row n - 1 of column 0 holds question n; the two roles join as, for example, "Question 1:
        // answered".
        const QModelIndex cell = overview()->model()->index(n - 1, 0);
        return cell.data(Qt::AccessibleTextRole).toString() + QStringLiteral(": ")
               + cell.data(Qt::AccessibleDescriptionRole).toString();
    }

    void tickFirstChoice()
    {
        // A visible Option1 means a single-answer question; otherwise the first check box is the
        // one to tick.
        const bool single = m_program->control<QRadioButton>(WindowId::Exam, "Option1")->isVisible();
        m_program->click(WindowId::Exam, single ? "Option1" : "Check1");
    }

    void clickCell(int n)
    {
        // Mouse events of an item view go to its viewport, so the click lands there at the centre
        // of the cell's rectangle.
        const QRect cell = overview()->visualRect(overview()->model()->index(n - 1, 0));
        QTest::mouseClick(overview()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    void startExam()
    {
        // The callback gives every question a null exhibit, so no exhibit button gets in the way.
        m_program->bank.addMixedQuestions(1, 1, 60, [](int) { return QVariant(); });
        m_program->bank.addTestInformation();
        m_program->startExam(1);
        QVERIFY(m_program->isVisible(WindowId::Exam));
        m_program->fakes.prompts.clear(); // the name's input box
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    // Answer, mark, jump by mouse and by keyboard, and step with Previous and
    // Next from where the jump landed; the cells follow at once.
    void theOverviewFollowsAnsweringMarkingAndJumping()
    {
        startExam();
        // One cell per drawn question.
        QCOMPARE(overview()->model()->rowCount(), 60);
        QCOMPARE(cellSaid(1), QStringLiteral("Question 1: not answered"));

        tickFirstChoice(); // not yet written, already shown
        QCOMPARE(cellSaid(1), QStringLiteral("Question 1: answered"));
        markBox()->click();
        QCOMPARE(cellSaid(1), QStringLiteral("Question 1: answered, marked for review"));
        const qint64 first = shownId();
        // The tick is only shown; the bank still has no marks until the question is left.
        QCOMPARE(m_program->bank.marks(1, int(first)), QStringLiteral("0000"));

        clickCell(11); // a jump writes the marks of the question left, as Next does
        QCOMPARE(questionNumber(), 11);
        // Cell 11 is drawn question index 10.
        QCOMPARE(shownId(), session().drawnIds().at(10));
        QVERIFY(m_program->bank.marks(1, int(first)) != QStringLiteral("0000"));
        // The new question has no review mark of its own.
        QVERIFY(!markBox()->isChecked());
        // Role UserRole + 3 flags the cell of the question on screen, and only that one.
        QVERIFY(overview()->model()->index(10, 0).data(Qt::UserRole + 3).toBool()); // on screen
        QVERIFY(!overview()->model()->index(0, 0).data(Qt::UserRole + 3).toBool());

        // Previous and Next step from where the jump landed: 11 back to 10, then on to 12.
        m_program->click(WindowId::Exam, "cmdPrevQ");
        QCOMPARE(questionNumber(), 10);
        m_program->click(WindowId::Exam, "CmdNextQ");
        m_program->click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(questionNumber(), 12);

        // By keyboard: the arrows move the focused cell, Enter goes there.
        overview()->setFocus();
        // Two Left arrows move the focused cell from 12 to 10 without moving the exam; only Return
        // jumps.
        QTest::keyClick(overview(), Qt::Key_Left);
        QTest::keyClick(overview(), Qt::Key_Left);
        QCOMPARE(questionNumber(), 12);
        QTest::keyClick(overview(), Qt::Key_Return);
        QCOMPARE(questionNumber(), 10);

        // Home focuses the first cell, and keypad Enter jumps just as Return does.
        QTest::keyClick(overview(), Qt::Key_Home);
        QTest::keyClick(overview(), Qt::Key_Enter);
        QCOMPARE(questionNumber(), 1);
        // Question 1 still has the review mark set before the jump.
        QVERIFY(markBox()->isChecked());
        markBox()->click();
        QCOMPARE(cellSaid(1), QStringLiteral("Question 1: answered"));
        // Clearing the mark removes its row from marked_questions at once.
        QCOMPARE(m_program->bank.value("SELECT count(*) FROM marked_questions").toInt(), 0);
    }

    void theOverviewIsReachedByItsAccessKey()
    {
        startExam();
        auto *label = m_program->control<QLabel>(WindowId::Exam, "lblGoTo");
        QCOMPARE(label->text(), QStringLiteral("&Go to"));
        // The label's buddy is the overview, so the label's key moves the focus there.
        QCOMPARE(label->buddy(), overview());
        QCOMPARE(overview()->accessibleName(), QStringLiteral("Go to"));
        QCOMPARE(markBox()->text(), QStringLiteral("&Mark for Review"));
        QCOMPARE(markBox()->accessibleName(), QStringLiteral("Mark for review"));
    }

    // End Exam asks while anything is open, naming only what is; No keeps the
    // exam as it was, Yes ends it; with nothing open it ends at once.
    void endExamAsksWhileQuestionsAreOpen_data()
    {
        // answered counts questions ticked from the first; marked lists question numbers to mark;
        // an empty asked means no prompt is expected.
        QTest::addColumn<int>("answered");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QString>("asked");
        QTest::newRow("nothing answered")
            << 0 << QList<int>{} << "You have 60 unanswered questions. Do you want to end the exam now?";
        QTest::newRow("all answered, two marked")
            << 60 << QList<int>{1, 60} << "You have 2 questions marked for review. Do you want to end the exam now?";
        // One of each takes the singular in both clauses.
        QTest::newRow("one of each") << 59 << QList<int>{5}
                                     << "You have 1 unanswered question and 1 question marked for review. "
                                        "Do you want to end the exam now?";
        QTest::newRow("nothing open") << 60 << QList<int>{} << "";
    }

    void endExamAsksWhileQuestionsAreOpen()
    {
        QFETCH(int, answered);
        QFETCH(QList<int>, marked);
        QFETCH(QString, asked);
        startExam();
        // Every cell is visited by a click, ticked while within the answered count and marked when
        // listed.
        for (int n = 1; n <= 60; ++n) {
            clickCell(n);
            if (n <= answered)
                tickFirstChoice();
            if (marked.contains(n))
                markBox()->click();
        }
        // Leaving the last question for 30 gives a place that a No answer must leave unchanged.
        clickCell(30);

        if (asked.isEmpty()) {
            // With nothing open End Exam shows no prompt and goes straight to the score sheet.
            m_program->click(WindowId::Exam, "cmdEndExam");
            QVERIFY(m_program->fakes.prompts.shown().isEmpty());
            QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
            return;
        }
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::No);
        m_program->click(WindowId::Exam, "cmdEndExam");
        // Exactly one prompt, a Yes/No with No as its default answer.
        QCOMPARE(m_program->fakes.prompts.texts(), QStringList{asked});
        QCOMPARE(m_program->fakes.prompts.shown().first().kind, FakePrompts::Shown::YesNo);
        QCOMPARE(m_program->fakes.prompts.shown().first().byDefault, Prompts::Answer::No);
        // After No the exam is as it was: its window shown, no score sheet, still on question 30
        // and the clock still running.
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->window(WindowId::ScoreSheet));
        QCOMPARE(questionNumber(), 30);
        QVERIFY(session().clock().isRunning());

        // Yes to the same question ends the exam.
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        m_program->click(WindowId::Exam, "cmdEndExam");
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
    }

    // At 10 minutes and at 1 minute left the window says so without a box;
    // the time-out ends the exam without asking, open questions or not.
    void theClockWarnsBeforeTimeOutAndTimeOutNeverAsks()
    {
        startExam();
        auto *warning = m_program->control<QLabel>(WindowId::Exam, "lblTimeWarning");
        auto *clock = m_program->control<QLabel>(WindowId::Exam, "lblClock");
        // The clock's style before the warning, to see that the warning changes it.
        const QString usualLook = clock->styleSheet();
        // Ticks stop at 601 seconds left, so the single tick after them shows the warning coming
        // exactly at 600.
        while (session().clock().secondsLeft() > 601)
            session().clock().tick();
        session().clock().tick();
        QCOMPARE(session().clock().secondsLeft(), 600);
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->text(), QStringLiteral("10 minutes left"));
        QCOMPARE(warning->accessibleName(), QStringLiteral("10 minutes left"));
        QVERIFY(clock->styleSheet() != usualLook);

        // The first call pauses and the second resumes, so the ticks below go on counting down.
        QVERIFY(session().clock().togglePause()); // the pause works as before
        QVERIFY(!session().clock().togglePause());
        // At 61 seconds left the 10-minute warning still stands; one tick more brings it to 60 and
        // the 1-minute text.
        while (session().clock().secondsLeft() > 61)
            session().clock().tick();
        QCOMPARE(warning->text(), QStringLiteral("10 minutes left"));
        session().clock().tick();
        QCOMPARE(warning->text(), QStringLiteral("1 minute left"));
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());

        // Ticks run until the clock stops at time-out, which must end the exam with no prompt at
        // all.
        while (session().clock().isRunning())
            session().clock().tick();
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
    }

    // Review marks are stored as they are made, so a new window on the same
    // draw shows them; Exit and a new start clear them.
    void reviewMarksAreStoredAndClearedWithTheMarks()
    {
        startExam();
        clickCell(3);
        markBox()->click();
        const qint64 third = shownId();
        // The mark is written as it is made, under the exam's number and the question's ID.
        QCOMPARE(m_program->bank.value("SELECT ID FROM marked_questions WHERE exam = 1").toLongLong(), third);

        {
            // A second session on the same database and exam reads the stored draw; the block
            // destroys it before the exam ends.
            ExamSession again(m_program->app.database(), 1, QStringLiteral("Ada"), QDateTime());
            QVERIFY(again.openStoredDraw());
            // Position 2 counts from zero, so it is the third question marked above.
            QVERIFY(again.isMarkedForReview(2));
            QCOMPARE(again.markedForReviewCount(), 1);
        }

        m_program->endExam();
        m_program->click(WindowId::ScoreSheet, "CmdExit");
        // Exit from the score sheet clears the review marks.
        QCOMPARE(m_program->bank.value("SELECT count(*) FROM marked_questions").toInt(), 0);

        // Stale rows for exam 1 and for exam 2 stand for marks left from earlier runs.
        m_program->bank.exec("INSERT INTO marked_questions (exam, ID) VALUES (1, 7), (2, 7)");
        m_program->startExam(1);
        QVERIFY2(m_program->isVisible(WindowId::Exam), qPrintable(m_program->fakes.prompts.texts().join("|")));
        // A new start of exam 1 clears its own rows only; exam 2's row stays.
        QCOMPARE(m_program->bank.value("SELECT count(*) FROM marked_questions WHERE exam = 1").toInt(), 0);
        QCOMPARE(m_program->bank.value("SELECT count(*) FROM marked_questions WHERE exam = 2").toInt(), 1);
        QCOMPARE(cellSaid(1), QStringLiteral("Question 1: not answered"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot in turn.
QTEST_MAIN(TestExamOverview)
#include "tst_examoverview.moc"
