/*
 * Reads and writes the bank's history of finished attempts and derives the summaries shown from
 * it. recordAttempt() stores an attempt, its options, the right or wrong of each asked question
 * and the removal of the exam's progress in one transaction. readAttempts() turns each row into an
 * Attempt, recording damaged fields instead of failing. statistics() and objectiveTrends() then
 * work from that list newest first, leaving out damaged and practice attempts. The functions that
 * run queries on their own open the database first.
 */
#include "core/exam/History.h"

#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/db/Objectives.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"
#include "core/exam/Scoring.h"

#include <QMap>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <limits>
#include <optional>

namespace history {
namespace {

Failure readFailure(Database &database, const QSqlQuery &query)
{
    return Failure{QStringLiteral("The history of attempts could not be read from %1: %2")
                       .arg(database.describedLocation(), sqlErrorText(query.lastError()))};
}

// The longest time an attempt can have taken: a day. Anything longer is no
// exam the program timed.
constexpr qint64 kMostSecondsUsed = 24 * 60 * 60;
// A stored score or question count above these is called damage.
constexpr int kMostScore = 1000;
constexpr int kMostQuestions = 1000;

// A stored whole number, or nothing for Null, text that is no number, a
// fraction or a value beyond what a count can be.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 1e15)
            return std::nullopt;
        return qint64(number);
    }
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Reads one row of the attempts query, saying what is wrong with it when
// something is; a damaged field keeps its zero.
Attempt readAttempt(const QSqlQuery &read)
{
    Attempt attempt;
    QStringList faults;
    // Each numeric field is checked against its range. A value that cannot be read or falls
    // outside, such as a score of 1200, adds a fault naming the field and reads as 0; all faults
    // end up joined in damage.
    const auto number = [&](int column, const char *field, qint64 low, qint64 high) -> qint64 {
        const std::optional<qint64> value = wholeNumber(read.value(column));
        if (!value) {
            faults.append(QStringLiteral("%1 is not a number").arg(QLatin1String(field)));
            return 0;
        }
        if (*value < low || *value > high) {
            faults.append(
                QStringLiteral("%1 %2 is outside %3 to %4").arg(QLatin1String(field)).arg(*value).arg(low).arg(high));
            return 0;
        }
        return *value;
    };
    attempt.id = read.value(0).toLongLong();
    attempt.exam = int(number(1, "exam", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // The exam is only checked against the known answer sheets when its number read cleanly, so a
    // bad number gives one fault, not two.
    if (faults.isEmpty() && bank::answerSheetTable(attempt.exam).isEmpty())
        faults.append(QStringLiteral("there is no exam %1").arg(attempt.exam));
    attempt.candidate = read.value(2).toString();
    attempt.started = readDateTime(read.value(3).toString());
    attempt.ended = readDateTime(read.value(4).toString());
    if (!attempt.started.isValid() || !attempt.ended.isValid())
        faults.append(QStringLiteral("its dates cannot be read"));
    attempt.secondsUsed = number(5, "time used", 0, kMostSecondsUsed);
    attempt.questions = int(number(6, "questions", 1, kMostQuestions));
    // Wrong answers may not exceed the questions asked: with 60 questions, 61 wrong is damage.
    // When the question count itself was damaged it reads as 0, so any wrong count above 0 is
    // damage too.
    attempt.wrong = int(number(7, "wrong answers", 0, std::max(attempt.questions, 0)));
    attempt.score = int(number(8, "score", 0, kMostScore));
    attempt.passed = number(9, "verdict", 0, 1) != 0;
    attempt.damage = faults.join(QStringLiteral("; "));
    // The options are read from column 10 on, and nothing from them is added to damage.
    attempt.options = examoptions::fromRow(read, 10);
    return attempt;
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
    // A clock set back during the exam must not store an attempt that ended before it began.
    const QDateTime ended = std::max(attempt.ended, attempt.started);
    QList<Database::Statement> store{
        {statements::addAttemptStatement(),
         {attempt.exam, attempt.candidate, storedDateTime(attempt.started), storedDateTime(ended), attempt.secondsUsed,
          attempt.questions, attempt.wrong, attempt.score, attempt.passed}}};
    store.append({statements::addAttemptOptionsStatement(), examoptions::storedValues(attempt.options)});
    // Each asked question gets a row that is right unless its ID is in wrong; an ID in wrong that
    // was not asked gets no row.
    for (const qint64 id : questions)
        store.append({statements::addAttemptAnswerStatement(), {id, !wrong.contains(id)}});
    // Clearing the progress in the same transaction means a stored attempt no longer offers the
    // exam to be taken up again, while a failed store leaves the progress in place.
    store.append({statements::clearProgressStatement(), {attempt.exam}});
    return database.execInTransaction(store);
}

Result<QList<Attempt>> readAttempts(Database &database)
{
    if (Result<void> opened = database.open(); !opened)
        return Failure{opened.error()};
    QSqlQuery read(database.connection());
    // Forward only, since the rows are read once in order.
    read.setForwardOnly(true);
    if (!read.exec(statements::attemptsQuery()))
        return readFailure(database, read);
    QList<Attempt> attempts;
    while (read.next())
        attempts.append(readAttempt(read));
    return attempts;
}

QList<ExamStatistics> statistics(const QList<Attempt> &newestFirst)
{
    QMap<int, ExamStatistics> byExam;
    QMap<int, qint64> totals;
    for (const Attempt &attempt : newestFirst) {
        // Damaged and practice attempts count toward nothing. Because the list is newest first,
        // the first attempt met for an exam sets last: scores 80, 70, 90 give last 80, best 90 and
        // average 80.
        if (!attempt.damage.isEmpty() || attempt.isPractice())
            continue;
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
    // QMap iterates by exam number, so the result comes in ascending exam order; the average
    // divides the score total by the attempts counted.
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
    // An exam with no missed-questions query gives an empty list rather than a failure.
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

Result<QList<ExamObjectiveTrends>> objectiveTrends(Database &database, const QList<Attempt> &newestFirst,
                                                   const QString &candidate)
{
    if (Result<void> opened = database.open(); !opened)
        return Failure{opened.error()};
    QSqlQuery read(database.connection());
    read.setForwardOnly(true);
    read.prepare(statements::attemptAnswersQuery());
    QList<ExamObjectiveTrends> trends;
    for (const int exam : bank::kExamNumbers) {
        const Result<QHash<qint64, QString>> objectiveOf = objectives::ofQuestions(database.connection(), exam);
        if (!objectiveOf)
            return Failure{objectiveOf.error()};
        // An exam whose questions have no objectives gives no entry.
        if (objectiveOf->isEmpty())
            continue;
        QMap<QString, ObjectiveTrend> byName;
        QMap<QString, qint64> totals;
        for (const Attempt &attempt : newestFirst) {
            if (attempt.exam != exam || attempt.candidate != candidate || !attempt.damage.isEmpty()
                || attempt.isPractice())
                continue;
            // The one prepared query is run again for each attempt, with that attempt's ID bound.
            read.addBindValue(attempt.id);
            if (!read.exec())
                return readFailure(database, read);
            QList<qint64> asked;
            QSet<qint64> wrong;
            while (read.next()) {
                asked.append(read.value(0).toLongLong());
                // A stored right value of 0 makes the question wrong.
                if (read.value(1).toInt() == 0)
                    wrong.insert(asked.last());
            }
            for (const scoring::ObjectiveScore &score : scoring::byObjective(asked, wrong, *objectiveOf)) {
                ObjectiveTrend &trend = byName[score.objective];
                // The newest attempt, met first, sets latest.
                if (trend.attempts == 0) {
                    trend.objective = score.objective;
                    trend.latest = score.score;
                }
                ++trend.attempts;
                totals[score.objective] += score.score;
            }
        }
        // An exam with no usable attempts by this candidate gives no entry either.
        if (byName.isEmpty())
            continue;
        QList<ObjectiveTrend> objectives;
        for (ObjectiveTrend &trend : byName) {
            // Integer division truncates: totals of 155 over 2 attempts give 77.
            trend.average = int(totals.value(trend.objective) / trend.attempts);
            objectives.append(trend);
        }
        // Weakest first: lowest average, then lowest latest; stable_sort keeps the QMap's name
        // order for full ties.
        std::stable_sort(objectives.begin(), objectives.end(), [](const ObjectiveTrend &a, const ObjectiveTrend &b) {
            return a.average != b.average ? a.average < b.average : a.latest < b.latest;
        });
        trends.append({exam, objectives});
    }
    return trends;
}

Result<QList<QuestionRecord>> wrongQuestions(Database &database, int limit)
{
    if (Result<void> opened = database.open(); !opened)
        return Failure{opened.error()};
    QSqlQuery read(database.connection());
    read.setForwardOnly(true);
    read.prepare(statements::wrongQuestionsQuery());
    read.addBindValue(limit);
    if (!read.exec())
        return readFailure(database, read);
    QList<QuestionRecord> records;
    while (read.next())
        records.append({.exam = read.value(0).toInt(),
                        .id = read.value(1).toLongLong(),
                        .drawn = read.value(2).toInt(),
                        .wrong = read.value(3).toInt(),
                        .lastAnswered = readDateTime(read.value(4).toString())});
    return records;
}

} // namespace history
