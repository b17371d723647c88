/*
 * Builds a window's bordered dark-red clock label tied to a TickClock: each ticked signal's
 * seconds are formatted by TickClock::format into its text, so the placeholder shows until the
 * first tick.
 */
#include "gui/kit/ClockDisplay.h"

#include "core/exam/TickClock.h"
#include "gui/kit/AppStyle.h"

#include <QApplication>
#include <QLabel>

QLabel *clockDisplay(TickClock &clock, QWidget *parent)
{
    auto *display = new QLabel(QStringLiteral("ClockDisplay"), parent);
    display->setObjectName(QStringLiteral("lblClock"));
    display->setFrameShape(QFrame::Box);
    display->setFont(appstyle::formFont(true, 12));
    display->setAccessibleDescription(clock.kind() == TickClock::Kind::Countdown ? QStringLiteral("Time left")
                                                                                 : QStringLiteral("Time elapsed"));
    appstyle::setColour(display, QPalette::WindowText, appstyle::kDarkRed);
    appstyle::setColour(display, QPalette::Window, QApplication::palette(display).color(QPalette::Button));
    // With the label as the connection's context, the connection ends when the label is destroyed,
    // so a clock that outlives it never writes to a deleted label.
    QObject::connect(&clock, &TickClock::ticked, display,
                     [display](qint64 seconds) { display->setText(TickClock::format(seconds)); });
    return display;
}
