#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// Conversion of an Access (Jet 3, Jet 4 or ACE) database into a question bank
// file of this program. The Access file is only read; the bank is written to
// a temporary file beside the target and renamed into place once complete, so
// a failure leaves neither a half-written bank nor a changed original.
namespace jet {

struct ImportedTable {
    QString source; // the table's name in the Access file
    QString target; // its name in the bank (a bank table's own spelling)
    qint64 rows = 0;
};

struct ImportReport {
    QList<ImportedTable> tables;
    QStringList problems; // what was converted with a remark (a linked table left out, ...)
};

// True when the file starts as an Access database does (Jet or ACE header).
bool isAccessFile(const QString &path);

// Converts the Access file source into a new bank file target. Every user
// table is carried over: the bank's tables (matched without regard to case)
// with the bank's own fields and types, any other table with its columns as
// INTEGER, TEXT or BLOB. Yes/No gives 0/1, Null stays Null, text becomes UTF-8.
// A target that already exists is never replaced. The file is read in a
// child process where the system has them, so a damaged file that crashes or
// stalls the Access reader gives a message, not the end of the program.
Result<ImportReport> importAccessFile(const QString &source, const QString &target);

// The same conversion in this process, whatever the file does to the reader:
// for the fuzz target, which must see the reader's every step.
Result<ImportReport> importAccessFileInProcess(const QString &source, const QString &target);

// The name under which an Access bank is kept when it is converted in place:
// "varnex09.access.mdb" beside it, or "varnex09.access-2.mdb" (-3, ...) when
// that name is taken.
QString keptOriginalPath(const QString &path);

struct InPlaceConversion {
    QString keptPath; // where the original now is
    ImportReport report;
};

// Moves the Access file at path to keptOriginalPath(path) and converts it into
// a new bank at path. On any failure the original is renamed back, unchanged.
Result<InPlaceConversion> convertInPlace(const QString &path);

} // namespace jet
