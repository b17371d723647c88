#pragma once

#include "app/WindowDirectory.h"

#include <QWidget>

class QLabel;
struct Platform;
struct SharedGlobals;

// Form2C: the exhibit picture named by exhibitPath, at its own size from the
// top-left corner and cut where the window ends. Its load step reads the file
// at every showing; a file that cannot be shown is named in a message and the
// window that asked for it stays. Return goes back to the window the shared
// globals point to and closes the viewer.
class ExhibitViewer final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ExhibitViewer(SharedGlobals &globals, Platform &platform, WindowDirectory &windows);

    bool load() override;

    void returnToCaller();

protected:
    // Closing by the frame is Return.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    SharedGlobals &m_globals;
    Platform &m_platform;
    WindowDirectory &m_windows;
    QLabel *m_picture = nullptr;
};
