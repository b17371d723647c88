#include "gui/app/Application.h"

#include "core/db/BankSchema.h"
#include "core/db/DataSource.h"
#include "core/exam/ExamSession.h"
#include "gui/app/AccessBankOffer.h"
#include "gui/app/MainWindow.h"
#include "gui/exam/StartNotice.h"
#include "gui/exam/TestInformationWindow.h"
#include "gui/info/AboutBox.h"
#include "gui/info/HelpPage.h"
#include "gui/kit/FocusFrames.h"
#include "gui/platform/Platform.h"
#include "gui/platform/ProgramEnd.h"
#include "gui/review/ReviewWindow.h"

Application::Application(Platform &platform, const QString &bankPath)
    : m_platform(platform)
    , m_database(bankPath.isEmpty() ? QString::fromLatin1(bank::kDatabaseFileName) : bankPath)
    , m_flow(m_database, platform, m_windows)
{
    // Whichever window first needs the bank asks about an Access file found in its place.
    m_database.setAccessFileHandler(
        [this](const QString &path) { return offerAccessConversion(m_platform.prompts, path); });
    focusframes::install();
    registerWindows();
}

Application::~Application()
{
    m_windows.discardAll(); // windows go before the session and the bank connection they read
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
    if (ExamSession *session = m_flow.session(); session && !session->isFinished())
        (void)session->storeForLater(); // a mark that cannot be written is reported by its window
    m_platform.programEnd.endNow();     // the windows, the session and then the bank close as the program ends
}

void Application::registerWindows()
{
    m_windows.registerWindow(WindowId::Main, [this] { return new MainWindow(m_platform, m_flow, m_windows); });
    m_windows.registerWindow(WindowId::TestInformation,
                             [this] { return new TestInformationWindow(m_database, m_platform, m_flow); });
    m_windows.registerWindow(WindowId::StartNotice, [this] { return new StartNotice(m_flow); });
    for (const HelpPageEntry &page : helpPages())
        m_windows.registerWindow(page.id, [this, &page] { return new HelpPage(page, m_platform, m_windows); });
    // The about box belongs to the main window: it stays over it and out of the task bar.
    m_windows.registerWindow(WindowId::About,
                             [this] { return new AboutBox(m_platform, m_windows, m_windows.find(WindowId::Main)); });
    for (const ReviewWindowEntry &review : reviewWindows())
        m_windows.registerWindow(review.id,
                                 [this, &review] { return new ReviewWindow(review, m_database, m_platform, m_flow); });
}
