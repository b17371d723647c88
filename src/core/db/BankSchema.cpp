/*
 * Derives both the list of tables a bank must have and the statements that create an empty bank
 * from the same fixed field lists. Each number in kExamNumbers gets a pair of tables with the
 * question fields, followed by the draw table, the shown-answer table and the test-information
 * table. requiredTables and createStatements must name the same tables and fields, so a field
 * added to a list here also needs its column in the matching CREATE TABLE text.
 */
#include "core/db/BankSchema.h"

#include "core/db/ExamTables.h"

namespace bank {

QStringList questionColumns()
{
    // Same field order as the CREATE TABLE text below, with ID first.
    return {"ID",          "question",       "answer1",        "answer2",        "answer3",
            "answer4",     "correctanswer1", "correctanswer2", "correctanswer3", "correctanswer4",
            "explanation", "diagram1",       "question_type"};
}

QStringList testInformationColumns()
{
    return {"test_name", "author_name", "copyright_date", "test_description", "test_disclaimer", "number_of_questions"};
}

QList<TableSchema> requiredTables()
{
    QList<TableSchema> tables;
    // Each exam adds its answer-sheet table and then its answer-key table, both with the full
    // question fields.
    for (int exam : kExamNumbers) {
        tables.append(TableSchema{answerSheetTable(exam), questionColumns()});
        tables.append(TableSchema{answerKeyTable(exam), questionColumns()});
    }
    tables.append(TableSchema{kDrawTable, {"sl_no", "ID"}});
    tables.append(TableSchema{kShownAnswerTable, {"id"}});
    tables.append(TableSchema{kTestInformationTable, testInformationColumns()});
    return tables;
}

QStringList createStatements()
{
    QStringList statements;
    // %1 takes the table name; each mark is NOT NULL with default 0, so a new row's marks start at
    // 0 and are never Null.
    const QString questionTable =
        QStringLiteral("CREATE TABLE %1 ("
                       "ID INTEGER PRIMARY KEY, question TEXT, "
                       "answer1 TEXT, answer2 TEXT, answer3 TEXT, answer4 TEXT, "
                       "correctanswer1 INTEGER NOT NULL DEFAULT 0, correctanswer2 INTEGER NOT NULL DEFAULT 0, "
                       "correctanswer3 INTEGER NOT NULL DEFAULT 0, correctanswer4 INTEGER NOT NULL DEFAULT 0, "
                       "explanation TEXT, diagram1 TEXT, question_type TEXT)");
    for (int exam : kExamNumbers) {
        statements.append(questionTable.arg(answerSheetTable(exam)));
        statements.append(questionTable.arg(answerKeyTable(exam)));
    }
    statements.append(QStringLiteral("CREATE TABLE tblRandom (sl_no INTEGER, ID INTEGER)"));
    // Column 0 is numbered by the engine; the program writes only id.
    statements.append(QStringLiteral("CREATE TABLE showans (row_no INTEGER PRIMARY KEY, id INTEGER)"));
    // Brackets let the table name hold its space.
    statements.append(
        QStringLiteral("CREATE TABLE [Test Information] (test_name TEXT, author_name TEXT, copyright_date TEXT, "
                       "test_description TEXT, test_disclaimer TEXT, number_of_questions TEXT)"));
    return statements;
}

QString quoted(const QString &identifier)
{
    // Nothing inside is escaped, so a name holding ']' cannot be quoted; DataSource::open refuses
    // such table names before calling this.
    return QLatin1Char('[') + identifier + QLatin1Char(']');
}

} // namespace bank
