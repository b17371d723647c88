/*
 * Wires the program together: the bank connection gets a handler that offers to convert an Access
 * file found in its place, and each window id is registered with a factory that builds that window
 * on the shared globals, database, platform and window directory. start() then shows the main
 * window, and the destructor discards every window while the bank connection still exists.
 */
#include "app/Application.h"

#include "app/AccessBankOffer.h"
#include "app/MainWindow.h"
#include "db/BankSchema.h"
#include "exam/ExamWindow.h"
#include "exam/ExhibitViewer.h"
#include "exam/ShowAnswerWindow.h"
#include "exam/StartNotice.h"
#include "exam/TestInformationWindow.h"
#include "info/AboutBox.h"
#include "info/HelpPage.h"
#include "platform/Platform.h"
#include "results/ScoreSheet.h"
#include "results/WrongAnswerWindow.h"
#include "review/ReviewWindow.h"

// The platform is held by reference, so the Platform passed in must outlive this Application.
Application::Application(Platform &platform)
    : m_platform(platform)
    , m_database(QString::fromLatin1(bank::kDatabaseFileName))
{
    // Whichever window first needs the bank asks about an Access file found in its place.
    m_database.setAccessFileHandler([this](const QString &path, QString &error) {
        // The handler answers with whatever the conversion offer returns, and the offer fills in
        // the error text.
        return offerAccessConversion(m_platform.prompts, path, error);
    });
    // Registration happens in the constructor, so every window id has a factory before start() can
    // show one.
    registerWindows();
}

Application::~Application()
{
    m_windows.discardAll(); // windows go before the bank connection they read
}

void Application::start()
{
    m_windows.show(WindowId::Main);
}

void Application::registerWindows()
{
    // Each factory makes a new window that holds this object's members by reference, so no window
    // may outlive the Application.
    m_windows.registerWindow(WindowId::Main, [this] { return new MainWindow(m_globals, m_platform, m_windows); });
    m_windows.registerWindow(WindowId::TestInformation,
                             [this] { return new TestInformationWindow(m_database, m_platform, m_windows); });
    m_windows.registerWindow(WindowId::StartNotice, [this] { return new StartNotice(m_globals, m_windows); });
    m_windows.registerWindow(WindowId::Exam,
                             [this] { return new ExamWindow(m_globals, m_database, m_platform, m_windows); });
    m_windows.registerWindow(WindowId::ShowAnswer,
                             [this] { return new ShowAnswerWindow(m_globals, m_database, m_platform, m_windows); });
    m_windows.registerWindow(WindowId::ExhibitViewer,
                             [this] { return new ExhibitViewer(m_globals, m_platform, m_windows); });
    // There is one registration per help page, each under that page's own id, and the factory
    // captures its page entry.
    for (const HelpPageEntry &page : helpPages())
        m_windows.registerWindow(page.id, [this, &page] { return new HelpPage(page, m_platform, m_windows); });
    // The about box belongs to the main window: it stays over it and out of the task bar.
    m_windows.registerWindow(WindowId::About,
                             [this] { return new AboutBox(m_platform, m_windows, m_windows.find(WindowId::Main)); });
    m_windows.registerWindow(WindowId::ScoreSheet,
                             [this] { return new ScoreSheet(m_globals, m_platform, m_windows, m_database); });
    // Each wrong-answer design gets its own id and a factory bound to that design.
    for (const WrongAnswerDesign &design : wrongAnswerDesigns())
        m_windows.registerWindow(design.id, [this, &design] {
            return new WrongAnswerWindow(design, m_globals, m_database, m_platform, m_windows);
        });
    // Review windows are registered the same way, with one id and one factory per entry.
    for (const ReviewWindowEntry &review : reviewWindows())
        m_windows.registerWindow(review.id, [this, &review] {
            return new ReviewWindow(review, m_globals, m_database, m_platform, m_windows);
        });
}
