#pragma once

#include "gui/platform/Launcher.h"

// Addresses through QDesktopServices, programs through QProcess::startDetached.
class QtLauncher final : public Launcher
{
public:
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &commandLine) override;
};
