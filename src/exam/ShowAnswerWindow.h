#pragma once

#include "app/WindowDirectory.h"

#include <QWidget>

class DataSource;
class Database;
class QCheckBox;
class TickClock;
struct Platform;
struct SharedGlobals;

// Form5: the answer key of the question the exam window asked about (the one
// row of showans), with its explanation, its exhibit and a clock of the time
// spent here. It only shows the key: its source is read-only and the key-mark
// boxes always show the stored marks. Return goes back to the exam window and
// ends this window, so every opening is a fresh one.
class ShowAnswerWindow final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ShowAnswerWindow(SharedGlobals &globals, Database &database, Platform &platform, WindowDirectory &windows);

    bool load() override;

    void showExhibit();
    void returnToExam();

protected:
    // Closing by the frame is Return.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void reportError(const QString &message);

    SharedGlobals &m_globals;
    Platform &m_platform;
    WindowDirectory &m_windows;
    DataSource *m_answer;
    TickClock *m_clock = nullptr;
};
