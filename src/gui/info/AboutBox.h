#pragma once

#include "gui/kit/WindowDirectory.h"

#include <QDialog>

class QLabel;
struct Platform;

// frmAbout: the program's title and version, what the exams are, a copying
// warning, OK, and System Info to start the system's information tool.
// A fixed dialog that does not block the main window behind it.
class AboutBox final : public QDialog, public LoadableWindow
{
    Q_OBJECT

public:
    AboutBox(Platform &platform, WindowDirectory &windows, QWidget *owner = nullptr);

    bool load() override;

    // Esc and the frame's close button: the same as OK.
    void reject() override;

private:
    void ok();
    void sysInfo();

    Platform &m_platform;
    WindowDirectory &m_windows;
    QLabel *m_title = nullptr;
    QLabel *m_version = nullptr;
};
