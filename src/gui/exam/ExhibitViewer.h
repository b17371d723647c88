#pragma once

#include "gui/kit/WindowDirectory.h"

#include <QPixmap>
#include <QWidget>

class ExamFlow;
class QLabel;
class QPushButton;
class QScrollArea;
struct Platform;

// Form2C: an exhibit picture, at its own size from the top-left corner, with
// scroll bars where it is larger than the window; the arrows, Page Up and
// Down, Home and End scroll it, and it can be fitted to the window or zoomed
// (Ctrl++, Ctrl+-, Ctrl+0 for its own size). Its load step reads the file; a
// file that cannot be shown is named in a message and the window that asked
// for it stays. Return goes back to the window given and ends the viewer.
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setZoom(double zoom);
    double fitZoom() const;

    QString m_file;
    WindowId m_returnTo;
    Platform &m_platform;
    ExamFlow &m_flow;
    QScrollArea *m_area = nullptr;
    QLabel *m_picture = nullptr;
    QPushButton *m_fit = nullptr;
    QPixmap m_original;
    double m_zoom = 1.0;
};
