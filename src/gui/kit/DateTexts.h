#pragma once

#include <QString>

class QDate;
class QTime;

// How the windows write the date and time of an exam, and a name, into their sentences.

// "5 March, 2026": English month names, whatever the computer's language.
QString examDateText(const QDate &date);

// The time of day as the locale writes it with seconds: its long time format
// without the time zone.
QString timeOfDayText(const QTime &time);

// A name as a sentence shows it: isolated (FIRST STRONG ISOLATE ... POP
// DIRECTIONAL ISOLATE), so right-to-left letters or direction marks in it
// cannot reorder the words around it.
QString isolatedName(const QString &name);
