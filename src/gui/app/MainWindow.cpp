/*
 * Builds the program's maximized main window with three menus: Exam, Review and Help. The exam,
 * review, options, room and progress items only emit signals for other code to handle. The help
 * and About items open their windows directly through the window directory. Exit from the menu and
 * closing by the frame both ask the same warning question, and only a Yes ends the program through
 * the platform's program end. showRoomStatus creates its status-bar label on the first call and
 * reuses it on every later call.
 */
#include "gui/app/MainWindow.h"

#include "gui/kit/AppStyle.h"
#include "gui/kit/WindowDirectory.h"
#include "gui/platform/Platform.h"
#include "gui/platform/ProgramEnd.h"
#include "gui/platform/Prompts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

MainWindow::MainWindow(Platform &platform, WindowDirectory &windows)
    : m_platform(platform)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Corvantis"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::desktopColour());
    appstyle::maximize(this);
    buildMenus();
}

void MainWindow::buildMenus()
{
    // The handler is a template parameter, so each item can take its own lambda. Each action gets
    // its object name, and its trigger is connected with this window as the context, so the
    // connection ends when the window is destroyed.
    auto addItem = [this](QMenu *menu, const char *name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };

    QMenu *exam = menuBar()->addMenu(QStringLiteral("&Exam"));
    exam->setObjectName(QStringLiteral("mnuExam"));
    addItem(exam, "mnuExamsub1", QStringLiteral("Varnex E&xam #1"), [this] { emit examRequested(1); });
    addItem(exam, "mnuExamsub2", QStringLiteral("Varnex E&xam #2"), [this] { emit examRequested(2); });
    addItem(exam, "mnuExamsub3", QStringLiteral("Varnex Ex&am #3"), [this] { emit examRequested(3); });
    addItem(exam, "mnuExamOptions", QStringLiteral("&Options..."), [this] { emit optionsRequested(); });
    addItem(exam, "mnuJoinRoom", QStringLiteral("&Join a Training Room..."), [this] { emit roomJoinRequested(); });
    // A No here leaves the window and the program running, just as at closeEvent.
    addItem(exam, "mnuFileSubExit", QStringLiteral("&Exit"), [this] {
        if (confirmQuit())
            m_platform.programEnd.endNow();
    });

    QMenu *review = menuBar()->addMenu(QStringLiteral("&Review"));
    review->setObjectName(QStringLiteral("mnuFile"));
    addItem(review, "menuFileSubExam1", QStringLiteral("Re&view Exam #1"), [this] { emit reviewRequested(1); });
    addItem(review, "menuFileSubExam2", QStringLiteral("Rev&iew Exam #2"), [this] { emit reviewRequested(2); });
    addItem(review, "menuFileSubExam3", QStringLiteral("Revi&ew Exam #3"), [this] { emit reviewRequested(3); });
    review->addSeparator();
    addItem(review, "mnuProgress", QStringLiteral("&Progress..."), [this] { emit progressRequested(); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuhelp"));
    addItem(help, "mnuHelpsubNavigate", QStringLiteral("&Navigation"), [this] { showHelp(WindowId::HelpNavigation); });
    addItem(help, "mnuHelpSubCer", QStringLiteral("&Certification"), [this] { showHelp(WindowId::HelpCertification); });
    addItem(help, "mnuhelpsubmnureadme", QStringLiteral("&Read Me"), [this] { showHelp(WindowId::HelpReadMe); });
    addItem(help, "mnuhelpsubmnuorder", QStringLiteral("&Ordering"), [this] { showHelp(WindowId::HelpOrdering); });
    // About goes to the window directory directly, while the help pages go through showHelp.
    addItem(help, "mnuHelpsubCertification", QStringLiteral("&About "), [this] { m_windows.show(WindowId::About); });
}

void MainWindow::showRoomStatus(const QString &text)
{
    // The label is looked up by object name on each call, so a second call finds the label made by
    // the first and no duplicate is added.
    auto *label = findChild<QLabel *>(QStringLiteral("lblRoomStatus"));
    if (!label) {
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblRoomStatus"));
        // A stretch of 1 lets the label take the status bar's free width.
        statusBar()->addWidget(label, 1);
    }
    label->setText(text);
}

void MainWindow::showHelp(WindowId page)
{
    m_windows.show(page);
}

bool MainWindow::confirmQuit()
{
    // Only a Yes answer counts; any other answer the prompt returns counts as No.
    return m_platform.prompts.askYesNo(this, QStringLiteral("Do you really want to Quit?"), Prompts::Icon::Warning)
           == Prompts::Answer::Yes;
}

// Closing the main window by its frame asks the same question as Exit.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // The event is ignored first, so the window stays open after a No. Only endNow, on a Yes, ends
    // the program.
    event->ignore();
    if (confirmQuit())
        m_platform.programEnd.endNow();
}
