#pragma once

#include "core/Result.h"
#include "core/exam/ExamOptions.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

class Database;

// One exam that reached its score sheet, as stored in the bank's attempts table.
struct Attempt {
    qint64 id = 0;
    int exam = 0;
    QString candidate;
    QDateTime started;
    QDateTime ended;
    qint64 secondsUsed = 0;
    int questions = 0;
    int wrong = 0;
    int score = 0;
    bool passed = false;
    // Why the stored row cannot be trusted (a score outside 0 to 1000, a Null
    // or non-numeric field, an impossible time, an exam that does not exist);
    // empty when it can. A damaged attempt is shown as such and counts in no
    // score of its exam.
    QString damage;
    // The options it was taken with; the default for an attempt stored without them.
    ExamOptions options = {};

    // An attempt in study mode is practice: it is shown apart from the exams.
    bool isPractice() const { return options.studyMode; }
};

// The scores of one exam's attempts.
struct ExamStatistics {
    int exam = 0;
    int attempts = 0;
    int best = 0;
    int last = 0;
    double average = 0;
};

// How a candidate fares in one objective of an exam over their attempts, each
// attempt's share right of the objective's questions on the 1000-point scale.
struct ObjectiveTrend {
    QString objective;
    int latest = 0;   // in the newest attempt that asked it
    int average = 0;  // over the attempts that asked it, rounded down
    int attempts = 0; // how many asked it
};

// An exam's objectives, weakest (lowest average) first.
struct ExamObjectiveTrends {
    int exam = 0;
    QList<ObjectiveTrend> objectives;
};

// How one question of an exam fared over the stored attempts.
struct QuestionRecord {
    int exam = 0;
    qint64 id = 0;
    int drawn = 0;
    int wrong = 0;
    QDateTime lastAnswered;
};

// The candidate's history: every finished attempt with its score, kept in the
// tables the program adds to the bank (attempts, attempt_answers).
namespace history {

// Stores an attempt (its id is given by the table) with the right or wrong
// of each of its questions, in their order, and removes the progress of its
// exam, all in one transaction: an exam on its score sheet is no longer one
// to take up again, and is either in the history whole or not at all.
Result<void> recordAttempt(Database &database, const Attempt &attempt, const QList<qint64> &questions,
                           const QSet<qint64> &wrong);

// Every stored attempt, newest first, each checked as it is read.
Result<QList<Attempt>> readAttempts(Database &database);

// For each exam with sound attempts, in exam order: the best, the last
// (newest) and the average score. Takes the attempts newest first, as
// readAttempts gives them; damaged ones and practice are left out.
QList<ExamStatistics> statistics(const QList<Attempt> &newestFirst);

// The questions of an exam answered wrongly in its stored attempts that are
// still in its answer sheet, each once, the most recently missed first, at
// most limit of them.
Result<QList<qint64>> missedQuestions(Database &database, int exam, int limit);

// For each exam with objectives, in exam order, the candidate's objectives
// over their attempts, from the right and wrong stored with each attempt and
// the objectives the questions have now. Takes the attempts newest first;
// damaged ones and practice are left out, as in the scores. An exam without
// objectives, or without such attempts of the candidate, is absent.
Result<QList<ExamObjectiveTrends>> objectiveTrends(Database &database, const QList<Attempt> &newestFirst,
                                                   const QString &candidate);

// The questions answered wrongly at least once, each with its exam, the most
// often wrong first (then the most recently answered), at most limit of them.
Result<QList<QuestionRecord>> wrongQuestions(Database &database, int limit);

// How dates are stored in the added tables: ISO 8601, local time, to the second.
QString storedDateTime(const QDateTime &moment);
QDateTime readDateTime(const QString &stored);

} // namespace history
