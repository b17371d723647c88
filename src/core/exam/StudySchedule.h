#pragma once

#include "core/Result.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// The study schedule: for each candidate (the name as the history stores it),
// exam and question answered, the memory state of the memory model and when
// the question is due again, kept in the table the program adds to the bank
// (study_schedule). Times are the callers' (their Clock's now); they are
// stored as the history stores dates.
namespace study {

struct Answer {
    qint64 id = 0;
    bool right = false;
};

// Updates the state of each answered question as a review at `at` (right as
// Good, wrong as Again), in one transaction. A question never answered, or
// whose stored state is damaged, starts afresh.
Result<void> recordAnswers(Database &database, const QString &candidate, int exam, const QList<Answer> &answers,
                           const QDateTime &at);

// How many of the candidate's questions of the exam are due at `at` (due
// then or before), of those still in its answer sheet. A damaged state
// counts as a question never answered: it is not due.
Result<int> dueCount(Database &database, const QString &candidate, int exam, const QDateTime &at);

// The moment a day ends: what is due by then, counted at `now`, is due today.
QDateTime endOfDay(const QDateTime &now);

// The IDs of those questions, the most overdue first, at most limit of them.
Result<QList<qint64>> dueQuestions(Database &database, const QString &candidate, int exam, const QDateTime &at,
                                   int limit);

} // namespace study
