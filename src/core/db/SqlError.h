#pragma once

#include <QSqlError>
#include <QString>

// The engine's own words for an error, trimmed: its database text when it
// gave one, else the driver's description.
QString sqlErrorText(const QSqlError &error);
