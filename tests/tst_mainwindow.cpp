// The main window: its menus as a person sees them, and Exit.
#include "support/ProgramFixture.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// Each slot runs on a fresh ProgramFixture built by init and destroyed by cleanup, so no window
// state, queued answer or record of shown prompts carries over from one test to the next.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Owned here so that cleanup can run its check on the fixture and then destroy it before the
    // next init builds another.
    std::unique_ptr<ProgramFixture> m_program;

    // Finds the main window through the fixture's window registry; qobject_cast gives null when
    // the window is absent or is not a QMainWindow, which opensMaximizedAndTitled checks, while
    // the other tests dereference the result directly.
    QMainWindow *mainWindow() { return qobject_cast<QMainWindow *>(m_program->app.windows().find(WindowId::Main)); }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        // Runs after every test's own checks: any prompt the program showed that the test did not
        // arrange fails the test here. It has to come before reset, because reading the prompts
        // needs the fixture alive.
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void opensMaximizedAndTitled()
    {
        QMainWindow *window = mainWindow();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("Form1"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Corvantis"));
        QVERIFY(window->isVisible());
        QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
    }

    void menusStandAsListed()
    {
        // Flattens the menu bar into "objectName=text" lines, with items indented by two spaces,
        // so that one comparison checks names, captions, mnemonics and order together.
        const QList<QAction *> top = mainWindow()->menuBar()->actions();
        QStringList captions;
        for (QAction *menuAction : top) {
            // Each top-level action is assumed to carry a menu; a null menu() here would crash the
            // run rather than fail the comparison.
            captions.append(menuAction->menu()->objectName() + QLatin1Char('=') + menuAction->text());
            for (QAction *item : menuAction->menu()->actions())
                captions.append(QStringLiteral("  ") + item->objectName() + QLatin1Char('=') + item->text());
        }
        // A separator has neither a name nor text, so it shows as a bare "=". The trailing space
        // in "&About " is part of the expected caption.
        const QStringList expected{
            "mnuExam=&Exam",
            "  mnuExamsub1=Varnex E&xam #1",
            "  mnuExamsub2=Varnex E&xam #2",
            "  mnuExamsub3=Varnex Ex&am #3",
            "  mnuExamOptions=&Options...",
            "  mnuJoinRoom=&Join a Training Room...",
            "  mnuFileSubExit=&Exit",
            "mnuFile=&Review",
            "  menuFileSubExam1=Re&view Exam #1",
            "  menuFileSubExam2=Rev&iew Exam #2",
            "  menuFileSubExam3=Revi&ew Exam #3",
            "  =", // a separator
            "  mnuProgress=&Progress...",
            "mnuhelp=&Help",
            "  mnuHelpsubNavigate=&Navigation",
            "  mnuHelpSubCer=&Certification",
            "  mnuhelpsubmnureadme=&Read Me",
            "  mnuhelpsubmnuorder=&Ordering",
            "  mnuHelpsubCertification=&About ",
        };
        QCOMPARE(captions, expected);
    }

    void altEOpensTheExamMenu()
    {
        QMainWindow *window = mainWindow();
        // Alt shortcuts reach the menu bar only when the window has focus, so the test waits for
        // activation before it sends the key.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *exam = m_program->control<QMenu>(WindowId::Main, QStringLiteral("mnuExam"));
        QVERIFY(exam);
        QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
        // QTRY_VERIFY polls, because the popup opens through the event loop rather than inside
        // keyClick.
        QTRY_VERIFY(exam->isVisible());
        // Closed so that the open popup does not linger into cleanup.
        exam->close();
    }

    void exitAnsweredNoChangesNothing()
    {
        // The answer is queued before the trigger, because the fake prompt takes its reply from
        // the queue at the moment it is shown.
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::No);
        m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuFileSubExit"))->trigger();
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        const FakePrompts::Shown &asked = m_program->fakes.prompts.shown().first();
        QCOMPARE(asked.kind, FakePrompts::Shown::YesNo);
        QCOMPARE(asked.text, QStringLiteral("Do you really want to Quit?"));
        QCOMPARE(asked.icon, Prompts::Icon::Warning);
        QVERIFY(asked.title.isEmpty()); // the application title, "Corvantis"
        // Ending the program is counted instead of performed, so zero calls means the No answer
        // stopped the exit, and the window stays up.
        QCOMPARE(m_program->fakes.programEnd.calls, 0);
        QVERIFY(mainWindow()->isVisible());
    }

    void exitAnsweredYesEndsTheProgram()
    {
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuFileSubExit"))->trigger();
        QCOMPARE(m_program->fakes.programEnd.calls, 1);
    }

    void closingByTheFrameAsksTheSameQuestion_data()
    {
        // Each row pairs an answer with the number of program-end calls it should cause: No gives
        // 0, Yes gives 1.
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<int>("ends");
        QTest::newRow("No") << Prompts::Answer::No << 0;
        QTest::newRow("Yes") << Prompts::Answer::Yes << 1;
    }
    void closingByTheFrameAsksTheSameQuestion()
    {
        QFETCH(Prompts::Answer, answer);
        QFETCH(int, ends);
        m_program->fakes.prompts.queueAnswer(answer);
        // Closing through the frame runs the window's own close handling, which must ask the same
        // single question as the Exit item.
        mainWindow()->close();
        QCOMPARE(m_program->fakes.prompts.texts(), QStringList{QStringLiteral("Do you really want to Quit?")});
        QCOMPARE(m_program->fakes.programEnd.calls, ends);
        // Only a refused close leaves a window to check; after Yes, visibility is not asserted.
        if (ends == 0)
            QVERIFY(mainWindow()->isVisible());
    }

    void anExamPickAsksForTheNameAndLeadsToThatExam()
    {
        // The bank gets questions for exam 2, the exam about to be picked, plus the
        // test-information record the information window needs.
        m_program->bank.addQuestions(2, 1, 60);
        m_program->bank.addTestInformation();
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuExamsub2"))->trigger();
        const FakePrompts::Shown &asked = m_program->fakes.prompts.shown().first();
        QCOMPARE(asked.kind, FakePrompts::Shown::Input);
        QCOMPARE(asked.text, QStringLiteral("Please Type your Name"));
        QCOMPARE(asked.title, QStringLiteral("Type_Name"));
        QVERIFY(m_program->isVisible(WindowId::TestInformation));
        // Picking an exam only opens the information window; no session exists yet.
        QVERIFY(!m_program->app.flow().session());

        // The exam picked, under the name typed.
        m_program->click(WindowId::TestInformation, QStringLiteral("Command1"));
        // The session begins only with the start notice's OK, under the name given at the prompt.
        m_program->click(WindowId::StartNotice, QStringLiteral("OKButton"));
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QCOMPARE(m_program->window(WindowId::Exam)->windowTitle(), QStringLiteral("Exam #2"));
        QVERIFY(m_program->app.flow().session());
        QCOMPARE(m_program->app.flow().session()->exam(), 2);
        QCOMPARE(m_program->app.flow().session()->candidateName(), QStringLiteral("Ada"));
    }

    void aReviewPickShowsThatReviewInPlaceOfTheMainWindow_data()
    {
        QTest::addColumn<int>("exam");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    void aReviewPickShowsThatReviewInPlaceOfTheMainWindow()
    {
        QFETCH(int, exam);
        // The one review window, out of the three, that belongs to this row's exam.
        const WindowId review = reviewWindowId(exam);
        m_program->bank.addQuestions(exam, 1, 60);
        m_program->bank.addTestInformation();

        // An exam begun as far as the start notice, then the Review pick.
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        // The exam is taken as far as the start notice, with no session yet, before the Review
        // pick is made from the main menu.
        m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuExamsub%1").arg(exam))->trigger();
        m_program->click(WindowId::TestInformation, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(WindowId::StartNotice));
        m_program->control<QAction>(WindowId::Main, QStringLiteral("menuFileSubExam%1").arg(exam))->trigger();
        QVERIFY(m_program->isVisible(review));
        QCOMPARE(m_program->window(review)->windowTitle(), QStringLiteral("Review - Exam #%1").arg(exam));
        // The review takes the main window's place rather than opening beside it.
        QVERIFY(!m_program->isVisible(WindowId::Main));
        // Exactly one review window is visible: the one picked, and neither of the other two.
        for (const WindowId other : {WindowId::Review1, WindowId::Review2, WindowId::Review3})
            QCOMPARE(m_program->isVisible(other), other == review);

        // The notice left on screen no longer starts the exam.
        m_program->click(WindowId::StartNotice, QStringLiteral("OKButton"));
        // OK on the stale notice creates no exam window and no session, and it writes no rows into
        // tblRandom.
        QVERIFY(!m_program->window(WindowId::Exam));
        QVERIFY(!m_program->app.flow().session());
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 0);
    }

    void everyOtherMenuEntryIsSafe()
    {
        // The entries are triggered one after another; cleanup then verifies that none of them
        // raised a prompt the test did not arrange.
        for (const char *name : {"mnuHelpsubNavigate", "mnuHelpSubCer", "mnuhelpsubmnureadme", "mnuhelpsubmnuorder",
                                 "mnuHelpsubCertification"})
            m_program->control<QAction>(WindowId::Main, QString::fromLatin1(name))->trigger();
        QVERIFY(mainWindow()->isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
