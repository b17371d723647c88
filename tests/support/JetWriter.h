#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// A writer of small Access 2000 (Jet 4) database files, for tests only. No
// tool here writes Access files, yet the conversion must be shown on files
// that hold a whole bank: this writes the pages a reader walks (the catalog,
// each table's definition, data pages with their usage maps, long-value pages
// for memos) and nothing more: no indexes, no other system tables, text as
// uncompressed UCS-2.
namespace jetwriter {

enum class Type {
    YesNo, // the value lives in the row's null mask; Null is written as No
    Long,  // 32-bit integer
    Text,  // up to 255 characters
    Memo,  // any length: inline, on one long-value page, or chained over several
};

struct Column {
    QString name;
    Type type;
};

struct Table {
    QString name;
    QList<Column> columns;
    QList<QVariantList> rows; // a null QVariant is Null, an empty QString is empty text
};

// Writes a new file at path holding the tables; false, with the reason in
// error, when a value does not fit its column or a row does not fit a page.
bool write(const QString &path, const QList<Table> &tables, QString *error = nullptr);

} // namespace jetwriter
