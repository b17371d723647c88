#pragma once

class QLabel;
class QWidget;
class TickClock;

// The clock label "lblClock" of a window: bold 12-point dark red on the
// scroll-bar colour, bordered, showing "ClockDisplay" until the clock's
// first tick and then the time in HH:MM:SS.
QLabel *clockDisplay(TickClock &clock, QWidget *parent);
