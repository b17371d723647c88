#pragma once

#include "core/exam/ExamRules.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// How a timed exam is scored and judged. No widgets, no bank: the exam
// session counts the wrong answers and these rules make a result of them.
namespace scoring {

// What the score sheet shows of an ended exam.
struct ExamResult {
    int wrongAnswers = 0;
    int score = 0; // on the 1000-point scale
    bool passed = false;
    QString verdict;
};

// The result of an exam with the given number of wrong answers of its
// kExamQuestions, judged against kPassScore.
ExamResult judge(int wrongAnswers, int exam, int questions = kExamQuestions);

// The score on the 1000-point scale: the right answers as a share of the
// questions, times 1000, rounded down (983 for one wrong answer of 60). Kept
// within 0..1000; no questions at all score 0.
int score(int wrongAnswers, int totalQuestions);

// A score at the pass mark passes.
bool passed(int score, int passScore);

// The verdict under the score: "Congratulations!" for a pass; a fail reads
// "Please try again!", or "Sorry, Please try again!" in exam 3.
QString verdictText(bool passed, int exam);

// "983/1000".
QString pointsText(int points);

// How an exam went on one objective.
struct ObjectiveScore {
    QString objective;
    int questions = 0;
    int right = 0;
    int score = 0; // the share right on the 1000-point scale

    bool operator==(const ObjectiveScore &) const = default;
};

// The questions asked, by objective, the weakest first (the lowest score,
// then the most questions, then by name). Questions without an objective
// are in no row; with none at all there are no rows.
QList<ObjectiveScore> byObjective(const QList<qint64> &asked, const QSet<qint64> &wrong,
                                  const QHash<qint64, QString> &objectiveOf);

} // namespace scoring
