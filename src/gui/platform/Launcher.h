#pragma once

#include <QString>
#include <QUrl>

// Hands work to other programs: a web or mail address to the user's default
// browser or mail client, a command line to the operating system.
class Launcher
{
public:
    virtual ~Launcher() = default;

    // Opens the address with the program the desktop has for it; false when none would take it.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a command line as a program of its own, in a normal window; false when it cannot start.
    virtual bool startProgram(const QString &commandLine) = 0;
};
