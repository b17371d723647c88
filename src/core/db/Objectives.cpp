#include "core/db/Objectives.h"

#include "core/db/SqlError.h"
#include "core/db/Statements.h"

#include <QSqlQuery>
#include <QVariant>

#include <functional>

namespace objectives {
namespace {

// The added tables are made as the program opens a bank; a bank read before
// that, or through a read-only connection, may not have them.
bool hasTable(const QSqlDatabase &db, const QString &table)
{
    return db.tables().contains(table, Qt::CaseInsensitive);
}

// The rows of an objectives query of the exam, read by read, or why they cannot be.
template <typename T>
Result<T> readRows(const QSqlDatabase &db, const QString &table, const QString &sql, int exam,
                   const std::function<void(const QSqlQuery &, T &)> &read)
{
    T rows;
    if (!hasTable(db, table))
        return rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(exam);
    if (!query.exec())
        return Failure{QStringLiteral("The objectives of exam %1 cannot be read: %2")
                           .arg(exam)
                           .arg(sqlErrorText(query.lastError()))};
    while (query.next())
        read(query, rows);
    return rows;
}

} // namespace

Result<QHash<qint64, QString>> ofQuestions(const QSqlDatabase &db, int exam)
{
    return readRows<QHash<qint64, QString>>(db, QStringLiteral("question_objectives"),
                                            statements::questionObjectivesQuery(), exam,
                                            [](const QSqlQuery &row, QHash<qint64, QString> &byId) {
                                                bool numeric = false;
                                                const qint64 id = row.value(0).toLongLong(&numeric);
                                                if (numeric)
                                                    byId.insert(id, row.value(1).toString().trimmed());
                                            });
}

Result<QList<ExamObjective>> ofExam(const QSqlDatabase &db, int exam)
{
    return readRows<QList<ExamObjective>>(db, QStringLiteral("exam_objectives"), statements::examObjectivesQuery(),
                                          exam, [](const QSqlQuery &row, QList<ExamObjective> &list) {
                                              list.append({row.value(0).toString().trimmed(), row.value(1).toDouble()});
                                          });
}

} // namespace objectives
