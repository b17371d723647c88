#pragma once

#include <QObject>
#include <QString>

class QTimer;

// The clock of a window: it counts the ticks of its one-second timer
// (Timer1), not the time of day, so time in a pause does not count. Ticks go
// on while the window that owns it is hidden.
//
// A countdown (the exam) shows the time left and reports timeUp() at the
// tick that uses the last second; an elapsed clock (the show-answer and
// review windows) shows the time since it started and never ends anything.
class TickClock final : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Countdown, Elapsed };

    // A countdown counts down from totalSeconds; an elapsed clock ignores it.
    explicit TickClock(Kind kind, qint64 totalSeconds = 0, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }

    // Ticks every second from now on.
    void start();
    // No more ticks.
    void stop();
    bool isRunning() const;

    // Pause when running, run again when paused. True when now paused.
    bool togglePause();

    // One tick: count it, report the time to show, and the end of a countdown.
    void tick();

    qint64 elapsedSeconds() const { return m_elapsed; }
    // Takes up a count left off earlier: that many seconds have gone.
    void setElapsedSeconds(qint64 seconds) { m_elapsed = std::max<qint64>(seconds, 0); }
    qint64 totalSeconds() const { return m_total; }
    void setTotalSeconds(qint64 seconds) { m_total = seconds; }
    // A countdown's seconds left, never below 0.
    qint64 secondsLeft() const;

    // "HH:MM:SS", each at least two digits.
    static QString format(qint64 seconds);

signals:
    // The seconds to show after a tick: left for a countdown, elapsed otherwise.
    void ticked(qint64 shownSeconds);
    void timeUp();

private:
    Kind m_kind;
    qint64 m_total;
    QTimer *m_timer;
    qint64 m_elapsed = 0; // 64 bits: a clock left running for days keeps counting
};
