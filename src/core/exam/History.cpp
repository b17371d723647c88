#include "core/exam/History.h"

#include "core/db/Database.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"

#include <QMap>
#include <QSqlQuery>
#include <QVariant>

namespace history {
namespace {

Failure readFailure(Database &database, const QSqlQuery &query)
{
    return Failure{QStringLiteral("The history of attempts could not be read from %1: %2")
                       .arg(database.describedLocation(), sqlErrorText(query.lastError()))};
}

} // namespace

QString storedDateTime(const QDateTime &moment)
{
    return moment.toString(Qt::ISODate);
}

QDateTime readDateTime(const QString &stored)
{
    return QDateTime::fromString(stored, Qt::ISODate);
}

Result<void> recordAttempt(Database &database, const Attempt &attempt, const QList<qint64> &questions,
                           const QSet<qint64> &wrong)
{
    QList<Database::Statement> store{
        {statements::addAttemptStatement(),
         {attempt.exam, attempt.candidate, storedDateTime(attempt.started), storedDateTime(attempt.ended),
          attempt.secondsUsed, attempt.questions, attempt.wrong, attempt.score, attempt.passed}}};
    for (const qint64 id : questions)
        store.append({statements::addAttemptAnswerStatement(), {id, !wrong.contains(id)}});
    store.append({statements::clearProgressStatement(), {attempt.exam}});
    return database.execInTransaction(store);
}

Result<QList<Attempt>> readAttempts(Database &database)
{
    if (Result<void> opened = database.open(); !opened)
        return Failure{opened.error()};
    QSqlQuery read(database.connection());
    read.setForwardOnly(true);
    if (!read.exec(statements::attemptsQuery()))
        return readFailure(database, read);
    QList<Attempt> attempts;
    while (read.next()) {
        Attempt attempt;
        attempt.id = read.value(0).toLongLong();
        attempt.exam = read.value(1).toInt();
        attempt.candidate = read.value(2).toString();
        attempt.started = readDateTime(read.value(3).toString());
        attempt.ended = readDateTime(read.value(4).toString());
        attempt.secondsUsed = read.value(5).toLongLong();
        attempt.questions = read.value(6).toInt();
        attempt.wrong = read.value(7).toInt();
        attempt.score = read.value(8).toInt();
        attempt.passed = read.value(9).toBool();
        attempts.append(attempt);
    }
    return attempts;
}

QList<ExamStatistics> statistics(const QList<Attempt> &newestFirst)
{
    QMap<int, ExamStatistics> byExam;
    QMap<int, qint64> totals;
    for (const Attempt &attempt : newestFirst) {
        ExamStatistics &stats = byExam[attempt.exam];
        if (stats.attempts == 0) {
            stats.exam = attempt.exam;
            stats.last = attempt.score;
            stats.best = attempt.score;
        }
        ++stats.attempts;
        stats.best = std::max(stats.best, attempt.score);
        totals[attempt.exam] += attempt.score;
    }
    QList<ExamStatistics> result;
    for (ExamStatistics &stats : byExam) {
        stats.average = double(totals.value(stats.exam)) / stats.attempts;
        result.append(stats);
    }
    return result;
}

Result<QList<qint64>> missedQuestions(Database &database, int exam, int limit)
{
    if (Result<void> opened = database.open(); !opened)
        return Failure{opened.error()};
    QSqlQuery read(database.connection());
    read.setForwardOnly(true);
    const QString missed = statements::missedQuestionsQuery(exam);
    if (missed.isEmpty())
        return QList<qint64>();
    read.prepare(missed);
    read.addBindValue(exam);
    read.addBindValue(limit);
    if (!read.exec())
        return readFailure(database, read);
    QList<qint64> ids;
    while (read.next())
        ids.append(read.value(0).toLongLong());
    return ids;
}

} // namespace history
