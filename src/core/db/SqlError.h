#pragma once

#include <QSqlError>
#include <QString>

// An error of the database engine in words: what happened, for the errors a
// user can act on (the bank is locked, read-only, damaged, the disk full);
// otherwise the engine's own words, its database text when it gave one.
QString sqlErrorText(const QSqlError &error);
