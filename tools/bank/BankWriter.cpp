/*
 * Builds a new SQLite question bank file from a parsed BankSource inside a single transaction.
 * writeBankFile opens a uniquely named connection and starts the transaction. writeTables creates
 * the schema and program tables, then inserts each exam's objectives, its questions (through
 * questionStatements) and one test-information row. Every statement passes through run, which
 * prepares it, binds positionally and reports the SQL text with the driver's message. A failure in
 * writeTables is rolled back, and the connection is closed and removed on every path.
 */
#include "BankWriter.h"

#include "core/db/BankSchema.h"
#include "core/db/ExamTables.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariantList>

namespace banktool {

namespace {

// Values bind in list order to the ? placeholders, so their count must match the statement's; an
// empty list suits table creation. On failure it returns false with *error holding the SQL text
// and the driver's message, so error must point somewhere.
bool run(QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        *error = QStringLiteral("statement refused: %1: %2").arg(sql, sqlErrorText(query.lastError()));
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = QStringLiteral("statement failed: %1: %2").arg(sql, sqlErrorText(query.lastError()));
        return false;
    }
    return true;
}

bool writeTables(QSqlDatabase &db, const BankSource &source, QString *error)
{
    // The tables are created before any insert so that the inserts find them. The first statement
    // that fails stops the whole write, and the caller then rolls back.
    for (const QString &sql : bank::createStatements() + statements::programTableStatements()) {
        if (!run(db, sql, {}, error))
            return false;
    }

    for (const Exam &exam : source.exams) {
        for (const Objective &objective : exam.objectives) {
            if (!run(db, statements::addExamObjectiveStatement(), {exam.number, objective.name, objective.weight},
                     error))
                return false;
        }
        for (const Question &q : exam.questions) {
            // right starts empty and is filled below, one flag per choice slot.
            QuestionRow row{q.id, q.question, q.answers, {}, q.explanation, q.exhibit, q.type, q.objective};
            // q.correct holds choice numbers counted from 1; for example, correct {2, 4} gives
            // right [false, true, false, true]. Numbers outside 1..kBankChoices are never asked
            // for, so they are ignored.
            for (int choice = 1; choice <= kBankChoices; ++choice)
                row.right.append(q.correct.contains(choice));
            for (const Database::Statement &statement : questionStatements(exam.number, row)) {
                if (!run(db, statement.sql, statement.values, error))
                    return false;
            }
        }
    }

    const QStringList columns = bank::testInformationColumns();
    QVariantList information;
    for (const QString &value : source.testInformation)
        information.append(value);
    // Builds one placeholder per column: "?" followed by ", ?" repeated columns-1 times, so three
    // columns give "?, ?, ?". The testInformation strings bind in order, so their count must equal
    // the column count or exec fails.
    return run(db,
               QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                   .arg(bank::quoted(QString::fromLatin1(bank::kTestInformationTable)),
                        columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size() - 1)),
               information, error);
}

} // namespace

QList<Database::Statement> questionStatements(int exam, const QuestionRow &question)
{
    // Built once. The first argument puts "%1" back in, leaving a table-name slot that insert.arg
    // fills per call with the answer key or answer sheet table of the exam.
    static const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                                      .arg(QStringLiteral("%1"), bank::questionColumns().join(QStringLiteral(", ")),
                                           QStringLiteral(", ?").repeated(bank::questionColumns().size() - 1));
    // Both rows share id, text and four choice texts, with missing choices padded with "". Then
    // the key gets 1/0 marks from right (value() gives false past its end) and the sheet gets 0
    // for every mark. Column order: id, text, four answers, four marks, explanation, exhibit,
    // type.
    QVariantList sheet{question.id, question.text};
    for (int k = 0; k < kBankChoices; ++k)
        sheet.append(k < question.choices.size() ? question.choices[k] : QStringLiteral(""));
    QVariantList key = sheet;
    for (int k = 0; k < kBankChoices; ++k) {
        sheet.append(0);
        key.append(question.right.value(k) ? 1 : 0);
    }
    // A null QString variant is stored as SQL NULL, not as empty text, when there is no picture.
    const QVariant exhibit =
        question.exhibit.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(question.exhibit);
    for (QVariantList *row : {&key, &sheet})
        *row << question.explanation << exhibit << question.type;
    // Guards that the value list lines up with bank::questionColumns(), since binding is purely
    // positional.
    Q_ASSERT(key.size() == bank::questionColumns().size());
    QList<Database::Statement> rows{{insert.arg(bank::answerKeyTable(exam)), key},
                                    {insert.arg(bank::answerSheetTable(exam)), sheet}};
    if (!question.objective.isEmpty())
        rows.append({statements::addQuestionObjectiveStatement(), {exam, question.id, question.objective}});
    return rows;
}

bool writeBankFile(const BankSource &source, const QString &path, QString *error)
{
    // Refuses an existing path, so an existing bank is never overwritten or appended to.
    if (QFileInfo::exists(path)) {
        *error = QStringLiteral("%1 exists already").arg(path);
        return false;
    }
    // A fresh UUID name keeps this connection apart from any other named connection in Qt's
    // registry, including earlier calls.
    const QString connection = QStringLiteral("bankwriter-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // db lives in this inner scope so that it is destroyed before removeDatabase runs; Qt
        // warns when a connection is removed while a handle to it still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = QStringLiteral("%1 cannot be created: %2").arg(path, sqlErrorText(db.lastError()));
        } else if (!db.transaction()) {
            *error = QStringLiteral("%1: %2").arg(path, sqlErrorText(db.lastError()));
        } else if (!writeTables(db, source, error)) {
            // writeTables has already set *error, so only the rollback is needed here.
            db.rollback();
        } else if (!db.commit()) {
            *error = QStringLiteral("%1: %2").arg(path, sqlErrorText(db.lastError()));
        } else {
            ok = true;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace banktool
