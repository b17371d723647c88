#include "gui/kit/DateTexts.h"

#include <QDate>
#include <QLocale>
#include <QTime>

// "5 March, 2026": English month names, whatever the computer's language.
QString examDateText(const QDate &date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("d MMMM, yyyy"));
}

// The time of day as the locale writes it with seconds: its long time format
// without the time zone.
QString timeOfDayText(const QTime &time)
{
    const QLocale locale;
    QString format;
    bool quoted = false;
    for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        format += c;
    }
    return locale.toString(time, format.trimmed());
}
