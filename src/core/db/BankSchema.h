#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The tables and fields of a question bank. The program and the bank tool both
// build on this one description, so a bank written by one is read by the other.
namespace bank {

// Every reference names the file by this bare name, so it is looked up in the
// process's current directory.
inline constexpr char kDatabaseFileName[] = "varnex09.mdb";

inline constexpr char kTestInformationTable[] = "Test Information";
inline constexpr char kDrawTable[] = "tblRandom";
inline constexpr char kShownAnswerTable[] = "showans";

struct TableSchema {
    QString name;
    QStringList columns;
};

// The fields of a question record, shared by answer-sheet and answer-key tables.
QStringList questionColumns();
QStringList testInformationColumns();

// Every table the program reads or writes, with the fields it names.
QList<TableSchema> requiredTables();

// CREATE TABLE statements that make an empty bank.
QStringList createStatements();

// "[name]" quoting for SQL text; only ever used on the fixed names above.
QString quoted(const QString &identifier);

} // namespace bank
