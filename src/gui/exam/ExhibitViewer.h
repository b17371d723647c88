#pragma once

#include "gui/kit/WindowDirectory.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
struct Platform;

// Form2C: an exhibit picture, at its own size from the top-left corner, with
// scroll bars where it is larger than the window; the arrows, Page Up and
// Down, Home and End scroll it, and it can be fitted to the window or zoomed
// (Ctrl++, Ctrl+-, Ctrl+0 for its own size). Its load step reads the file; a
// file that cannot be shown is named in a message and the window that asked
// for it stays. Return asks to go back to the window that asked for it.
class ExhibitViewer final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ExhibitViewer(QString file, Platform &platform);

    bool load() override;

    void returnToCaller();

signals:
    // Return: the window that asked for the exhibit, in the viewer's place.
    void returnRequested();

protected:
    // Closing by the frame is Return.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setZoom(double zoom);
    double fitZoom() const;

    QString m_file;
    Platform &m_platform;
    QScrollArea *m_area = nullptr;
    QLabel *m_picture = nullptr;
    QPushButton *m_fit = nullptr;
    QPixmap m_original;
    double m_zoom = 1.0;
};
