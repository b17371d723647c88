#include "gui/app/Application.h"

#include "core/db/BankSchema.h"
#include "core/exam/ExamSession.h"
#include "gui/app/AccessBankOffer.h"
#include "gui/app/MainWindow.h"
#include "gui/exam/ExamOptionsDialog.h"
#include "gui/exam/StartNotice.h"
#include "gui/exam/TestInformationWindow.h"
#include "gui/info/AboutBox.h"
#include "gui/info/HelpPage.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/FocusFrames.h"
#include "gui/platform/Launcher.h"
#include "gui/platform/Platform.h"
#include "gui/platform/ProgramEnd.h"
#include "gui/platform/Prompts.h"
#include "gui/review/ReviewWindow.h"
#include "gui/room/RoomLink.h"

#include "core/platform/RoomSetting.h"

#include <QCoreApplication>

Application::Application(Platform &platform, const QString &bankPath, std::unique_ptr<QSettings> settings)
    : m_platform(platform)
    , m_database(bankPath.isEmpty() ? QString::fromLatin1(bank::kDatabaseFileName) : bankPath)
    , m_settings(std::move(settings))
    , m_textSize(m_settings)
    , m_flow(m_database, platform, m_windows, m_settings, m_textSize)
{
    // Whichever window first needs the bank asks about an Access file found in its place.
    m_database.setAccessFileHandler(
        [this](const QString &path) { return offerAccessConversion(m_platform.prompts, path); });
    focusframes::install();
    appstyle::setHighContrast(m_settings.highContrast());
    registerWindows();
}

Application::~Application()
{
    m_windows.discardAll(); // windows go before the session and the bank connection they read
}

void Application::useRoom(std::unique_ptr<RoomLink> room)
{
    m_room = std::move(room);
    m_flow.setSuggestedName(m_room->login());
    QObject::connect(&m_flow, &ExamFlow::scoreSheetShown, &m_flow, [this] { sendRoomResults(); });
    sendRoomResults();
}

void Application::sendRoomResults()
{
    m_room->sendWaiting(m_database);
    if (auto *main = qobject_cast<MainWindow *>(m_windows.find(WindowId::Main)))
        main->showRoomStatus(m_room->statusText(m_database));
}

void Application::joinRoom()
{
    const std::optional<QString> address = m_platform.prompts.input(
        m_windows.find(WindowId::Main),
        QStringLiteral("The training room's address, as your teacher gave it\n(for example "
                       "postgresql://login@server/room).\nThe program starts again in the room."),
        QStringLiteral("Join a Training Room"), roomsetting::remembered());
    if (!address || address->trimmed().isEmpty())
        return;
    roomsetting::remember(address->trimmed());
    const QString program = QCoreApplication::applicationFilePath();
    if (!m_platform.launcher.startProgram(
            QStringLiteral("\"%1\" --room \"%2\"").arg(program, roomsetting::remembered()))) {
        m_platform.prompts.message(m_windows.find(WindowId::Main),
                                   QStringLiteral("The program could not be started again; the room is joined at "
                                                  "the next start."),
                                   Prompts::Icon::Warning);
        return;
    }
    endInOrder();
}

void Application::start()
{
    m_windows.show(WindowId::Main);
    // An exam the program ended without finishing is offered back; a bank
    // that cannot be read is left to the first window that needs it.
    m_flow.offerUnfinishedExam();
}

void Application::endInOrder()
{
    m_platform.prompts.interrupt(); // a question on screen goes unanswered
    if (ExamSession *session = m_flow.session(); session && !session->isFinished())
        (void)session->storeForLater(); // a mark that cannot be written is reported by its window
    m_platform.programEnd.endNow();     // the windows, the session and then the bank close as the program ends
}

// The windows that ask the road of an exam for a step are connected to it as they are made.
void Application::registerWindows()
{
    m_windows.registerWindow(WindowId::Main, [this] {
        auto *window = new MainWindow(m_platform, m_windows);
        QObject::connect(window, &MainWindow::examRequested, &m_flow, &ExamFlow::chooseExam);
        QObject::connect(window, &MainWindow::reviewRequested, &m_flow, &ExamFlow::reviewExam);
        QObject::connect(window, &MainWindow::progressRequested, &m_flow, &ExamFlow::showProgress);
        QObject::connect(window, &MainWindow::optionsRequested, window, [this] { showOptions(); });
        QObject::connect(window, &MainWindow::roomJoinRequested, &m_flow, [this] { joinRoom(); });
        return window;
    });
    m_windows.registerWindow(WindowId::TestInformation, [this] {
        // The box of the number of questions tells the count of an exam the options or the missed questions shape.
        auto *window = new TestInformationWindow(m_database, m_platform, [this]() -> std::optional<int> {
            const StartNotice::ExamSize size = m_flow.pendingExamSize();
            return size.shaped ? std::optional(size.questions) : std::nullopt;
        });
        QObject::connect(window, &TestInformationWindow::nextRequested, &m_flow, &ExamFlow::showStartNotice);
        QObject::connect(window, &TestInformationWindow::startAbandoned, &m_flow, &ExamFlow::abandonStart);
        return window;
    });
    m_windows.registerWindow(WindowId::StartNotice, [this] {
        auto *notice = new StartNotice([this] { return m_flow.pendingExamSize(); });
        QObject::connect(notice, &StartNotice::startAccepted, &m_flow, &ExamFlow::startExam);
        QObject::connect(notice, &StartNotice::startCancelled, &m_flow, &ExamFlow::cancelStart);
        return notice;
    });
    for (const HelpPageEntry &page : helpPages())
        m_windows.registerWindow(page.id, [this, &page] { return new HelpPage(page, m_platform, m_windows); });
    // The about box belongs to the main window: it stays over it and out of the task bar.
    m_windows.registerWindow(WindowId::About,
                             [this] { return new AboutBox(m_platform, m_windows, m_windows.find(WindowId::Main)); });
    for (const ReviewWindowEntry &review : reviewWindows()) {
        const WindowId id = reviewWindowId(review.exam);
        m_windows.registerWindow(id, [this, &review, id] {
            auto *window = new ReviewWindow(review, m_database, m_platform, m_textSize);
            QObject::connect(window, &ReviewWindow::exhibitRequested, &m_flow,
                             [this, id](const QString &file) { m_flow.showExhibit(file, id, id); });
            QObject::connect(window, &ReviewWindow::endRequested, &m_flow,
                             [this, &review] { m_flow.endReview(review.exam); });
            return window;
        });
    }
}

// Made afresh at every showing, so it shows the options kept; gone when answered.
void Application::showOptions()
{
    m_windows.showNew(WindowId::Options, [this] {
        auto *dialog = new ExamOptionsDialog(m_settings, m_windows.find(WindowId::Main));
        QObject::connect(dialog, &QDialog::finished, dialog, [this] { m_windows.discard(WindowId::Options); });
        return dialog;
    });
}
