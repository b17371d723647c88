/*
 * Turns a database error into text for the user: SQLite codes the user can act on get fixed words,
 * and any other error keeps the engine's own message.
 */
#include "core/db/SqlError.h"

#include <QSqlError>

namespace {

// SQLite's primary result codes that a user can act on, in words.
QString inWords(int code)
{
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("another program is using the question database; close it and try again");
    case 8: // SQLITE_READONLY
        return QStringLiteral("the file cannot be written (it is read-only)");
    case 10: // SQLITE_IOERR
        return QStringLiteral("the file could not be read or written on its disk");
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return QStringLiteral("the file is damaged");
    case 13: // SQLITE_FULL
        return QStringLiteral("the disk is full");
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("the file cannot be opened");
    default:
        return {};
    }
}

} // namespace

QString sqlErrorText(const QSqlError &error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (numeric) {
        // The mask keeps the primary code of an extended one: 261 & 0xff gives 5, so that code
        // also reads as the busy message.
        if (const QString words = inWords(code & 0xff); !words.isEmpty())
            return words;
    }
    // A code that is not a number, or one without words of its own, falls back to this.
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}
