/*
 * Reads, writes and clears the exam_progress row of the exam under way in the bank. store writes
 * the row without waiting for a flush. findUnfinished reads the last progress row and, through
 * readUnfinished, counts that exam's drawn and answered questions, so an exam is offered back only
 * while its draw exists and it has time left. discardUnfinished clears in one go everything an
 * earlier start left behind.
 */
#include "core/exam/ExamProgress.h"

#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"
#include "core/exam/History.h"

#include <QSqlQuery>

#include <algorithm>

namespace progress {
namespace {

// The progress row under the query, and the answered questions of its draw;
// nothing when its draw is gone (a later start replaced it).
bool readUnfinished(QSqlQuery &read, std::optional<UnfinishedExam> &found)
{
    UnfinishedExam unfinished;
    unfinished.exam = read.value(0).toInt();
    unfinished.candidate = read.value(1).toString();
    unfinished.started = history::readDateTime(read.value(2).toString());
    unfinished.secondsLeft = read.value(3).toLongLong();
    unfinished.position = read.value(4).toInt();
    unfinished.paused = read.value(5).toBool();
    unfinished.questions = read.value(6).toInt();
    unfinished.secondsTotal = read.value(7).toLongLong();
    // The query is finished before the same object is reused for the drawn-questions statement.
    read.finish();
    // An exam number with no answer sheet table, or a stand with no seconds left, is not offered:
    // the read counts as a success with nothing found.
    if (bank::answerSheetTable(unfinished.exam).isEmpty() || unfinished.secondsLeft <= 0)
        return true;

    int drawn = 0;
    // A failed exec is the only case that returns false, so the caller reports this query's error.
    if (!read.exec(statements::drawnAnsweredQuery(unfinished.exam)))
        return false;
    while (read.next()) {
        ++drawn;
        unfinished.answered += read.value(1).toBool() ? 1 : 0;
    }
    if (drawn == 0)
        return true;
    // The drawn rows override the stored count and position: a stored position of 59 with 30
    // questions drawn becomes 29.
    unfinished.questions = drawn;
    unfinished.position = std::clamp(unfinished.position, 0, drawn - 1);
    found = unfinished;
    return true;
}

} // namespace

Result<void> store(Database &database, const UnfinishedExam &stand)
{
    // The values are bound in the order the progress statement names its columns; started goes
    // through history's date format so it reads back with readDateTime.
    return database.execUnflushed(statements::storeProgressStatement(),
                                  {stand.exam, stand.candidate, history::storedDateTime(stand.started),
                                   stand.secondsLeft, stand.position, stand.paused, stand.questions,
                                   stand.secondsTotal});
}

Result<std::optional<UnfinishedExam>> findUnfinished(Database &database)
{
    std::optional<UnfinishedExam> found;
    const Result<void> read = database.readOnly([&](QSqlDatabase &db) -> Result<void> {
        // A bank without the added table has no unfinished exam; this is no error.
        if (!db.tables().contains(QStringLiteral("exam_progress"), Qt::CaseInsensitive))
            return {};
        QSqlQuery query(db);
        // Only the first row of the last-progress query is looked at. An empty result leaves found
        // empty and counts as a success.
        if (!query.exec(statements::lastProgressQuery()) || (query.next() && !readUnfinished(query, found)))
            return Failure{QStringLiteral("The unfinished exam could not be read from %1: %2")
                               .arg(database.describedLocation(), sqlErrorText(query.lastError()))};
        return {};
    });
    if (!read)
        return Failure{read.error()};
    return found;
}

Result<void> discardUnfinished(Database &database, int exam)
{
    // All four statements run in one transaction: the exam's marks, review marks, strikes and
    // progress row are cleared together or not at all.
    return database.execInTransaction({statements::resetMarksStatement(exam),
                                       {statements::clearReviewMarksStatement(), {exam}},
                                       {statements::clearStrikesStatement(), {exam}},
                                       {statements::clearProgressStatement(), {exam}}});
}

} // namespace progress
