#pragma once

#include "RoomStatistics.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

// The teacher's report written out: text columns, CSV, or one self-contained
// HTML page (tables, an SVG histogram and scatter, no scripts) for a browser.
namespace roomreport {

// Rows (the first the header) as aligned text columns or as CSV.
void writeTable(QTextStream &out, const QList<QStringList> &table, const QString &format);

// The report of the room named room, in format text, csv or html.
QString render(const roomstats::Report &report, const QString &room, bool allAttempts, const QString &format);

} // namespace roomreport
