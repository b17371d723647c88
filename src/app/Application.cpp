#include "app/Application.h"

#include "app/MainWindow.h"
#include "db/BankSchema.h"

Application::Application(Platform &platform)
    : m_platform(platform)
    , m_database(QString::fromLatin1(bank::kDatabaseFileName))
{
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
    m_windows.registerWindow(WindowId::Main, [this] { return new MainWindow(m_globals, m_platform, m_windows); });
}
