/*
 * Reads and writes the per-candidate study schedule through prepared queries. recordAnswers reads
 * each answered question's stored state, runs it through memory::review and writes every new state
 * in one transaction, while dueCount and dueQuestions run exam-specific due queries at a given
 * moment. Times go through history's date format in local time, so the stored values and the bound
 * moment are in one form.
 */
#include "core/exam/StudySchedule.h"

#include "core/db/Database.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"
#include "core/exam/History.h"
#include "core/exam/MemoryModel.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace study {
namespace {

Failure readFailure(Database &database, const QSqlQuery &query)
{
    return Failure{QStringLiteral("The study schedule could not be read from %1: %2")
                       .arg(database.describedLocation(), sqlErrorText(query.lastError()))};
}

// A stored number, or 0 (which no usable state has) for Null or text.
double storedNumber(const QVariant &value)
{
    // Null or text fails the conversion; a stability of 0 is refused by memory::usable, so such a
    // row starts afresh.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

// The stored state of one question, none when there is none; a damaged
// state is read as it is and left for the model to refuse.
Result<std::optional<memory::State>> storedState(Database &database, QSqlQuery &read, const QString &candidate,
                                                 int exam, qint64 id)
{
    // Bound in the order the state query expects: candidate, exam, question.
    read.addBindValue(candidate);
    read.addBindValue(exam);
    read.addBindValue(id);
    if (!read.exec())
        return readFailure(database, read);
    // No row means this candidate never answered the question in this exam.
    if (!read.next())
        return std::optional<memory::State>();
    // Columns 0 to 3 are stability, difficulty, last review and due.
    return std::optional<memory::State>(memory::State{storedNumber(read.value(0)), storedNumber(read.value(1)),
                                                      history::readDateTime(read.value(2).toString()),
                                                      history::readDateTime(read.value(3).toString())});
}

// Runs a due query of the exam: candidate, exam, the time, then extra values.
Result<QSqlQuery> runDueQuery(Database &database, const QString &sql, const QString &candidate, int exam,
                              const QDateTime &at, const QVariantList &extra = {})
{
    if (Result<void> opened = database.open(); !opened)
        return Failure{opened.error()};
    QSqlQuery read(database.connection());
    read.setForwardOnly(true);
    read.prepare(sql);
    // The moment is bound in the stored local format; extra values, such as dueQuestions' limit,
    // follow it.
    for (const QVariant &value : QVariantList{candidate, exam, history::storedDateTime(at.toLocalTime())} + extra)
        read.addBindValue(value);
    if (!read.exec())
        return readFailure(database, read);
    return read;
}

} // namespace

Result<void> recordAnswers(Database &database, const QString &candidate, int exam, const QList<Answer> &answers,
                           const QDateTime &at)
{
    if (Result<void> opened = database.open(); !opened)
        return opened;
    // Converted to local time because stored dates are local.
    const QDateTime when = at.toLocalTime();
    QSqlQuery read(database.connection());
    read.setForwardOnly(true);
    // Prepared once and reused for every answer's lookup.
    read.prepare(statements::scheduleStateQuery());
    // A question given twice is reviewed twice, the second time from the first's state.
    QHash<qint64, memory::State> reviewed;
    QList<Database::Statement> store;
    for (const Answer &answer : answers) {
        std::optional<memory::State> before;
        if (const auto known = reviewed.constFind(answer.id); known != reviewed.constEnd()) {
            before = *known;
        } else {
            Result<std::optional<memory::State>> stored = storedState(database, read, candidate, exam, answer.id);
            if (!stored)
                return Failure{stored.error()};
            before = *stored;
        }
        const memory::State after = memory::review(before, memory::ratingOf(answer.right), when);
        // Kept at once so a later repeat of the ID starts from this state, not the bank's.
        reviewed.insert(answer.id, after);
        // Writes are only collected here, so a read failure part way returns before anything is
        // written.
        store.append({statements::storeScheduleStatement(),
                      {candidate, exam, answer.id, after.stability, after.difficulty,
                       history::storedDateTime(after.lastReview), history::storedDateTime(after.due)}});
    }
    // Releases the read query before the transaction runs.
    read.finish();
    return database.execInTransaction(store);
}

Result<int> dueCount(Database &database, const QString &candidate, int exam, const QDateTime &at)
{
    const QString sql = statements::dueCountQuery(exam);
    // An empty query means the exam has no due query, so the count is 0 without opening the bank.
    if (sql.isEmpty())
        return 0;
    Result<QSqlQuery> read = runDueQuery(database, sql, candidate, exam, at);
    if (!read)
        return Failure{read.error()};
    // No row reads as 0.
    return read->next() ? read->value(0).toInt() : 0;
}

QDateTime endOfDay(const QDateTime &now)
{
    // Example: 14:30 on a day gives 23:59:59 of that local date.
    return QDateTime(now.toLocalTime().date(), QTime(23, 59, 59)); // the schedule's times are local
}

Result<QList<qint64>> dueQuestions(Database &database, const QString &candidate, int exam, const QDateTime &at,
                                   int limit)
{
    const QString sql = statements::dueQuestionsQuery(exam);
    if (sql.isEmpty())
        return QList<qint64>();
    Result<QSqlQuery> read = runDueQuery(database, sql, candidate, exam, at, {limit});
    if (!read)
        return Failure{read.error()};
    QList<qint64> ids;
    while (read->next())
        ids.append(read->value(0).toLongLong());
    return ids;
}

} // namespace study
