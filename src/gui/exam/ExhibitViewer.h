#pragma once

#include "gui/app/WindowDirectory.h"

#include <QWidget>

class ExamFlow;
class QLabel;
struct Platform;

// Form2C: an exhibit picture, at its own size from the top-left corner and
// cut where the window ends. Its load step reads the file; a file that cannot
// be shown is named in a message and the window that asked for it stays.
// Return goes back to the window given and ends the viewer.
class ExhibitViewer final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ExhibitViewer(QString file, WindowId returnTo, Platform &platform, ExamFlow &flow);

    bool load() override;

    void returnToCaller();

protected:
    // Closing by the frame is Return.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    QString m_file;
    WindowId m_returnTo;
    Platform &m_platform;
    ExamFlow &m_flow;
    QLabel *m_picture = nullptr;
};
