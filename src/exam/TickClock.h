#pragma once

#include <QObject>

class QLabel;
class QWidget;
class QTimer;
struct SharedGlobals;

// The clock of a window: it counts the ticks of the window's one-second timer
// (Timer1), not the time of day, so time in a pause does not count. Ticks go
// on while the window is hidden.
//
// A countdown (the exam window) shows the time left of the exam and reports
// timeUp() at the tick that uses the last second; an elapsed clock (the
// show-answer and review windows) shows the time since it was made and never
// ends anything. The label shows its design text until the first tick.
class TickClock final : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Countdown, Elapsed };

    // A countdown takes the globals: every tick sets the exam length afresh.
    TickClock(Kind kind, QLabel *display, QObject *parent, SharedGlobals *globals = nullptr);

    // Ticks every second from now on.
    void start();
    // No more ticks (End Exam).
    void stop();
    bool isRunning() const;

    // Pause when running, run again when paused. True when now paused.
    bool togglePause();

    // One tick: count it, show the time, and end the exam at the last second.
    void tick();

    qint64 elapsedSeconds() const { return m_elapsed; }

    // The clock label "lblClock" of a window: bold 12-point dark red on the
    // scroll-bar colour, bordered, showing "ClockDisplay" until the first tick.
    static QLabel *makeDisplay(Kind kind, QWidget *parent);

    // "HH:MM:SS", each at least two digits.
    static QString format(qint64 seconds);

signals:
    void timeUp();

private:
    Kind m_kind;
    QLabel *m_display;
    SharedGlobals *m_globals;
    QTimer *m_timer;
    qint64 m_elapsed = 0; // 64 bits: a clock left running for days keeps counting
};
