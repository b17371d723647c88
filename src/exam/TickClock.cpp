/*
 * Drives a window clock from a one-second precise timer that the clock owns, and each timeout
 * calls tick. An elapsed clock shows its own count, while a countdown rereads the exam length from
 * the shared globals at every tick and shows the seconds left. At the last second the countdown
 * stops its timer before emitting timeUp.
 */
#include "exam/TickClock.h"

#include "app/AppStyle.h"
#include "app/SharedGlobals.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

TickClock::TickClock(Kind kind, QLabel *display, QObject *parent, SharedGlobals *globals)
    : QObject(parent)
    , m_kind(kind)
    , m_display(display)
    , m_globals(globals)
    , m_timer(new QTimer(this))
{
    // A countdown reads the globals at every tick, so it cannot run without them.
    Q_ASSERT(kind == Kind::Elapsed || globals);
    m_timer->setObjectName(QStringLiteral("Timer1"));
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
    // Stopping keeps m_elapsed, so a pause loses no counted seconds; after a resume the next tick
    // comes a full second later.
    if (m_timer->isActive()) {
        m_timer->stop();
        return true;
    }
    m_timer->start(1000);
    return false;
}

void TickClock::tick()
{
    ++m_elapsed;
    if (m_kind == Kind::Elapsed) {
        m_display->setText(format(m_elapsed));
        return;
    }
    m_globals->setExamMinutes();
    const qint64 total = qint64(m_globals->examMinutes) * 60;
    // Clamped at zero, so a length cut below the count shows 00:00:00. For example, 30 minutes is
    // 1800 s, and at 1795 the label shows 00:00:05.
    m_display->setText(format(std::max<qint64>(total - m_elapsed, 0)));
    if (m_elapsed >= total) {
        stop();
        emit timeUp();
    }
}

QLabel *TickClock::makeDisplay(Kind kind, QWidget *parent)
{
    auto *clock = new QLabel(QStringLiteral("ClockDisplay"), parent);
    clock->setObjectName(QStringLiteral("lblClock"));
    clock->setFrameShape(QFrame::Box);
    clock->setFont(appstyle::formFont(true, 12));
    clock->setAccessibleDescription(kind == Kind::Countdown ? QStringLiteral("Time left") : QStringLiteral("Time elapsed"));
    appstyle::setColour(clock, QPalette::WindowText, appstyle::kDarkRed);
    appstyle::setColour(clock, QPalette::Window, QApplication::palette(clock).color(QPalette::Button));
    return clock;
}

QString TickClock::format(qint64 seconds)
{
    // Hours do not wrap at 24: 90061 s gives 25:01:01.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
