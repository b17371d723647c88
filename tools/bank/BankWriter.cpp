#include "BankWriter.h"

#include "core/db/BankSchema.h"
#include "core/db/ExamTables.h"
#include "core/db/SqlError.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariantList>

namespace banktool {

namespace {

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
    for (const QString &sql : bank::createStatements()) {
        if (!run(db, sql, {}, error))
            return false;
    }

    const QString insertQuestion = QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                                       .arg(QStringLiteral("%1"), bank::questionColumns().join(QStringLiteral(", ")),
                                            QStringLiteral(", ?").repeated(bank::questionColumns().size() - 1));
    for (const Exam &exam : source.exams) {
        for (const Question &q : exam.questions) {
            for (bool key : {true, false}) {
                QVariantList row{q.id, q.question};
                for (const QString &answer : q.answers)
                    row.append(answer);
                for (int choice = 1; choice <= 4; ++choice)
                    row.append(key && q.correct.contains(choice) ? 1 : 0);
                row << q.explanation << (q.exhibit.isEmpty() ? QVariant() : QVariant(q.exhibit)) << q.type;
                const QString table = key ? bank::answerKeyTable(exam.number) : bank::answerSheetTable(exam.number);
                if (!run(db, insertQuestion.arg(table), row, error))
                    return false;
            }
        }
    }

    const QStringList columns = bank::testInformationColumns();
    QVariantList information;
    for (const QString &value : source.testInformation)
        information.append(value);
    return run(db,
               QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                   .arg(bank::quoted(QString::fromLatin1(bank::kTestInformationTable)),
                        columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size() - 1)),
               information, error);
}

} // namespace

bool writeBankFile(const BankSource &source, const QString &path, QString *error)
{
    if (QFileInfo::exists(path)) {
        *error = QStringLiteral("%1 exists already").arg(path);
        return false;
    }
    const QString connection = QStringLiteral("bankwriter-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = QStringLiteral("%1 cannot be created: %2").arg(path, sqlErrorText(db.lastError()));
        } else if (!db.transaction()) {
            *error = QStringLiteral("%1: %2").arg(path, sqlErrorText(db.lastError()));
        } else if (!writeTables(db, source, error)) {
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
