#pragma once

#include <QString>

class QDate;
class QTime;

// How the windows write the date and time of an exam.

// "5 March, 2026": English month names, whatever the computer's language.
QString examDateText(const QDate &date);

// The time of day as the locale writes it with seconds: its long time format
// without the time zone.
QString timeOfDayText(const QTime &time);
