// The review screen at End Exam: the list of every question with its state,
// the three sets stepped through from the exam window, a row's question,
// the question about ending, and the time-out behind it.
#include "core/exam/ExamSession.h"
#include "core/exam/TickClock.h"
#include "core/platform/UserSettings.h"
#include "support/ProgramFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

class TestReviewScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    // Dereferences the flow's current session, so it may be called only once an exam has started,
    // as after startScriptedExam.
    ExamSession &session() { return *m_program->app.flow().session(); }
    QTreeWidget *list() { return m_program->control<QTreeWidget>(WindowId::ReviewScreen, "lstReview"); }
    // QString::toInt gives 0 for text that is not a number, so a blank or odd counter fails the
    // comparison with a question number rather than matching one.
    int questionNumber() { return m_program->control<QLabel>(WindowId::Exam, "LblRec_Count")->text().toInt(); }
    QString reviewLine() { return m_program->control<QLabel>(WindowId::Exam, "lblReviewing")->text(); }

    // "Answered|Marked for review" for row n (from 1).
    QString row(int n)
    {
        // Rows are counted from 1 here but from 0 in the tree, so n must lie between 1 and
        // topLevelItemCount(); topLevelItem gives a null item outside that range.
        const QTreeWidgetItem *item = list()->topLevelItem(n - 1);
        // Joins all three columns, the question first, so an unmarked row ends in a bare bar: row
        // 1 reads "Question 1|Answered|".
        return item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
    }

    // A ten-question exam with the review screen on: questions 1, 2, 3 and 5
    // answered, 2 and 7 marked, question 10 on screen.
    void startScriptedExam()
    {
        // Ten questions are drawn with fifteen minutes on the clock; the time-out test runs this
        // clock down to its end.
        m_program->app.settings().setExamOptions(ExamOptions{.questions = 10, .minutes = 15});
        // With this setting on, End Exam in the exam window opens the review screen, and
        // openReviewScreen depends on that.
        m_program->app.settings().setReviewScreen(true);
        // The bank holds questions of both kinds, which is why tickFirstChoice looks for option
        // buttons or check boxes on each question; the callback gives an invalid QVariant for
        // every index.
        m_program->bank.addMixedQuestions(1, 1, 60, [](int) { return QVariant(); });
        m_program->bank.addTestInformation();
        m_program->startExam(1);
        QVERIFY(m_program->isVisible(WindowId::Exam));
        // Prompts shown before this point are dropped, so the empty-prompt check in
        // openReviewScreen sees only what End Exam shows.
        m_program->fakes.prompts.clear(); // the name's input box
        for (int n = 1; n <= 10; ++n) {
            // Checking the counter before acting makes a skipped or repeated step fail at once
            // instead of shifting every later answer.
            QCOMPARE(questionNumber(), n);
            // Questions 4, 6, 7, 8, 9 and 10 stay open, giving the six unanswered questions that
            // the data rows and the ending question count.
            if (QList<int>{1, 2, 3, 5}.contains(n))
                tickFirstChoice();
            // Questions 2 and 7 are marked, giving the marked set {2, 7}; 7 is both marked and
            // unanswered.
            if (n == 2 || n == 7)
                m_program->click(WindowId::Exam, "chkMarkForReview");
            // The tenth click is a Next past the last question; question 10 stays on screen, which
            // theListShowsEveryQuestionWithItsState reads as the current row.
            m_program->click(WindowId::Exam, "CmdNextQ");
        }
    }

    void tickFirstChoice()
    {
        // A visible Option1 means the option-button layout; otherwise the question shows check
        // boxes and Check1 is clicked.
        const bool single = m_program->control<QWidget>(WindowId::Exam, "Option1")->isVisible();
        m_program->click(WindowId::Exam, single ? "Option1" : "Check1");
    }

    void openReviewScreen()
    {
        m_program->click(WindowId::Exam, "cmdEndExam");
        QVERIFY(m_program->isVisible(WindowId::ReviewScreen));
        QVERIFY(!m_program->isVisible(WindowId::Exam));
        // End Exam with the review screen on opens the list without asking anything first.
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        // Fails the test when any prompt was shown that the test did not account for, and lists
        // those prompts in the message.
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        // The fixture is destroyed after every test, so no window, session or prompt carries over
        // to the next one.
        m_program.reset();
    }

    void theListShowsEveryQuestionWithItsState()
    {
        startScriptedExam();
        openReviewScreen();
        QWidget *screen = m_program->window(WindowId::ReviewScreen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Review"));
        QCOMPARE(list()->topLevelItemCount(), 10);
        QCOMPARE(row(1), QStringLiteral("Question 1|Answered|"));
        QCOMPARE(row(2), QStringLiteral("Question 2|Answered|Marked for review"));
        QCOMPARE(row(4), QStringLiteral("Question 4|Not answered|"));
        QCOMPARE(row(7), QStringLiteral("Question 7|Not answered|Marked for review"));
        // Row index 9 is question 10, where the scripted exam stopped.
        QCOMPARE(list()->currentItem(), list()->topLevelItem(9)); // the question that was on screen
        // The exam clock keeps running while the list is shown, which the time-out test relies on.
        QVERIFY(session().clock().isRunning());
    }

    void aSetIsSteppedThroughAlone_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("questions");
        QTest::addColumn<QString>("line");
        // Each row gives the button, the questions the set must visit in order and the caption
        // with %1 for the position, which follows startScriptedExam: six unanswered, two marked.
        QTest::newRow("all") << "cmdReviewAll" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                             << "Reviewing all questions: %1 of 10";
        QTest::newRow("unanswered") << "cmdReviewUnanswered" << QList<int>{4, 6, 7, 8, 9, 10}
                                    << "Reviewing unanswered questions: %1 of 6";
        QTest::newRow("marked") << "cmdReviewMarked" << QList<int>{2, 7} << "Reviewing marked questions: %1 of 2";
    }

    // Next to the end of the set and Previous back, the line following; an
    // answer given on the way shows on the list at Return.
    void aSetIsSteppedThroughAlone()
    {
        QFETCH(QString, button);
        QFETCH(QList<int>, questions);
        QFETCH(QString, line);
        startScriptedExam();
        openReviewScreen();
        m_program->click(WindowId::ReviewScreen, button);
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->isVisible(WindowId::ReviewScreen));
        // The first entry is the question the set opens on, before any Next.
        QList<int> seen{questionNumber()};
        QCOMPARE(reviewLine(), line.arg(1));
        // A set of n questions needs n - 1 clicks to reach its end; the nth click tries to step
        // past it.
        for (int step = 1; step <= questions.size(); ++step) { // one Next past the end does nothing
            m_program->click(WindowId::Exam, "CmdNextQ");
            // Only a change of question is recorded, so the extra click adds nothing when Next
            // past the end stays put, and seen differs from questions if it moves on.
            if (questionNumber() != seen.last())
                seen << questionNumber();
        }
        QCOMPARE(seen, questions);
        QCOMPARE(reviewLine(), line.arg(questions.size()));
        m_program->click(WindowId::Exam, "cmdPrevQ");
        // Previous steps back inside the set, not the whole exam: for the marked set it goes from
        // 7 back to 2, and the caption goes from "2 of 2" to "1 of 2".
        QCOMPARE(questionNumber(), questions.at(questions.size() - 2));
        QCOMPARE(reviewLine(), line.arg(questions.size() - 1));

        m_program->click(WindowId::Exam, "CmdNextQ");
        // The guard keeps an answered question's answer, since a second click on Check1 would
        // untick it.
        if (!session().isAnswered(session().position()))
            tickFirstChoice();
        m_program->click(WindowId::Exam, "cmdReturnToReview");
        QVERIFY(m_program->isVisible(WindowId::ReviewScreen));
        // section(1, 1) takes the middle column, so "Question 10|Answered|" gives "Answered".
        QCOMPARE(row(questions.last()).section(QLatin1Char('|'), 1, 1), QStringLiteral("Answered"));
    }

    // Enter on a row goes to its question, stepping on through all questions.
    void aRowGoesToItsQuestion()
    {
        startScriptedExam();
        openReviewScreen();
        // Index 5 is question 6.
        list()->setCurrentItem(list()->topLevelItem(5));
        QTest::keyClick(list(), Qt::Key_Return);
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QCOMPARE(questionNumber(), 6);
        // Entering from a row uses the set of all questions, so question 6 is shown as 6 of 10.
        QCOMPARE(reviewLine(), QStringLiteral("Reviewing all questions: 6 of 10"));
        m_program->click(WindowId::Exam, "CmdNextQ");
        // Next then goes to question 7, the next in the whole exam, rather than to the next open
        // question.
        QCOMPARE(questionNumber(), 7);
    }

    // The existing question, No by default: No keeps the list, Yes ends the exam.
    void endExamAsksTheQuestionOfTheExamWindow()
    {
        startScriptedExam();
        openReviewScreen();
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::No);
        m_program->click(WindowId::ReviewScreen, "cmdEndExam");
        // The counts come from startScriptedExam: six unanswered and two marked.
        QCOMPARE(m_program->fakes.prompts.texts(),
                 QStringList{QStringLiteral("You have 6 unanswered questions and 2 questions marked for review. "
                                            "Do you want to end the exam now?")});
        QCOMPARE(m_program->fakes.prompts.shown().first().byDefault, Prompts::Answer::No);
        QVERIFY(m_program->isVisible(WindowId::ReviewScreen));
        QVERIFY(!session().isFinished());

        m_program->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        m_program->click(WindowId::ReviewScreen, "cmdEndExam");
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        // After Yes the review screen is no longer there at all, not just hidden.
        QVERIFY(!m_program->window(WindowId::ReviewScreen));
    }

    void theTimeOutEndsTheExamFromTheReviewScreen()
    {
        startScriptedExam();
        openReviewScreen();
        // Ticks by hand until the session's clock stops by itself at the fifteen-minute limit.
        while (session().clock().isRunning())
            session().clock().tick();
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        QVERIFY(!m_program->window(WindowId::ReviewScreen));
        // The time-out ends the exam without asking the ending question.
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
    }

    // The open questions closed through the sets, End Exam ends at once.
    void withNothingOpenEndExamEndsAtOnce()
    {
        startScriptedExam();
        openReviewScreen();
        m_program->click(WindowId::ReviewScreen, "cmdReviewUnanswered");
        // Six answers close the unanswered set {4, 6, 7, 8, 9, 10}; the sixth Next is past the end
        // of the set.
        for (int n = 0; n < 6; ++n) {
            tickFirstChoice();
            m_program->click(WindowId::Exam, "CmdNextQ");
        }
        m_program->click(WindowId::Exam, "cmdReturnToReview");
        m_program->click(WindowId::ReviewScreen, "cmdReviewMarked");
        // Unmarks question 2, then question 7 after the Next, which empties the marked set.
        m_program->click(WindowId::Exam, "chkMarkForReview");
        m_program->click(WindowId::Exam, "CmdNextQ");
        m_program->click(WindowId::Exam, "chkMarkForReview");
        QCOMPARE(session().unansweredCount() + session().markedForReviewCount(), 0);

        // End Exam here is pressed in the exam window; with nothing unanswered or marked it skips
        // both the list and the question.
        m_program->click(WindowId::Exam, "cmdEndExam");
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
        QVERIFY(!m_program->window(WindowId::ReviewScreen));
    }
};

QTEST_MAIN(TestReviewScreen)
#include "tst_reviewscreen.moc"
