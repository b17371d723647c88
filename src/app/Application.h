#pragma once

#include "app/SharedGlobals.h"
#include "app/WindowRegistry.h"
#include "db/Database.h"

struct Platform;

// The one place that knows every window class: it owns the shared globals,
// the bank connection and the window directory, and registers each window.
class Application
{
public:
    explicit Application(Platform &platform);
    ~Application();

    // Shows the main window; the program then runs on window events.
    void start();

    SharedGlobals &globals() { return m_globals; }
    Database &database() { return m_database; }
    WindowDirectory &windows() { return m_windows; }

private:
    void registerWindows();

    Platform &m_platform;
    SharedGlobals m_globals;
    Database m_database;
    WindowRegistry m_windows;
};
