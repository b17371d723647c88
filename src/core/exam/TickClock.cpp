/*
 * Counts the ticks of a one-second timer into m_elapsed and emits the seconds to show on each
 * tick. A countdown also stops itself and emits timeUp once the elapsed count reaches the total.
 * start, stop and togglePause only drive the timer, so the count survives pauses.
 */
#include "core/exam/TickClock.h"

#include <QTimer>

#include <algorithm>

TickClock::TickClock(Kind kind, qint64 totalSeconds, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_total(totalSeconds)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // A precise timer keeps each tick close to a whole second.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &TickClock::tick);
}

void TickClock::start()
{
    m_timer->start(1000);
}

void TickClock::stop()
{
    m_timer->stop();
}

bool TickClock::isRunning() const
{
    return m_timer->isActive();
}

bool TickClock::togglePause()
{
    if (m_timer->isActive()) {
        m_timer->stop();
        return true;
    }
    // Restarting begins a fresh full second, so the part of a second that ran before the pause is
    // not counted.
    m_timer->start(1000);
    return false;
}

qint64 TickClock::secondsLeft() const
{
    return std::max<qint64>(m_total - m_elapsed, 0);
}

void TickClock::tick()
{
    ++m_elapsed;
    if (m_kind == Kind::Elapsed) {
        emit ticked(m_elapsed);
        return;
    }
    emit ticked(secondsLeft());
    // With a total of 3, the ticks show 2, 1 and 0, and the third tick also ends the countdown.
    if (m_elapsed >= m_total) {
        stop();
        emit timeUp();
    }
}

QString TickClock::format(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
