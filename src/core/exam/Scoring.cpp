/*
 * Turns wrong-answer counts into 1000-point scores, a pass or fail against kPassScore, and a
 * verdict. judge chains score, passed and verdictText, and byObjective reuses score for each
 * objective.
 */
#include "core/exam/Scoring.h"

#include "core/exam/ExamRules.h"

#include <algorithm>
#include <cmath>

namespace scoring {

int score(int wrongAnswers, int totalQuestions)
{
    if (totalQuestions <= 0)
        return 0;
    // Whole-number difference, then a double quotient and product, rounded
    // down: 18 wrong of 60 gives exactly 700, one more gives 683.
    const int right = totalQuestions - wrongAnswers;
    const double share = static_cast<double>(right) / static_cast<double>(totalQuestions);
    const double points = std::floor(share * static_cast<double>(kFullScore));
    // Out-of-range counts are clamped: 70 wrong of 60 gives -10 right and scores 0.
    return static_cast<int>(std::clamp(points, 0.0, static_cast<double>(kFullScore)));
}

bool passed(int score, int passScore)
{
    return score >= passScore;
}

QString verdictText(bool passed, int exam)
{
    if (passed)
        return QStringLiteral("Congratulations!");
    return exam == 3 ? QStringLiteral("Sorry, Please try again!") : QStringLiteral("Please try again!");
}

ExamResult judge(int wrongAnswers, int exam, int questions)
{
    ExamResult result;
    result.wrongAnswers = wrongAnswers;
    result.score = score(wrongAnswers, questions);
    // The pass mark here is kPassScore, whatever the exam.
    result.passed = passed(result.score, kPassScore);
    result.verdict = verdictText(result.passed, exam);
    return result;
}

QString pointsText(int points)
{
    return QStringLiteral("%1/%2").arg(points).arg(kFullScore);
}

QList<ObjectiveScore> byObjective(const QList<qint64> &asked, const QSet<qint64> &wrong,
                                  const QHash<qint64, QString> &objectiveOf)
{
    QHash<QString, ObjectiveScore> counted;
    for (const qint64 id : asked) {
        const auto objective = objectiveOf.constFind(id);
        // An ID missing from objectiveOf is skipped, so it counts in no row.
        if (objective == objectiveOf.cend())
            continue;
        // operator[] creates a zeroed row on an objective's first question; an ID listed twice in
        // asked counts twice.
        ObjectiveScore &row = counted[*objective];
        row.objective = *objective;
        ++row.questions;
        if (!wrong.contains(id))
            ++row.right;
    }
    // The hash gives the rows in no set order; the sort fixes that order.
    QList<ObjectiveScore> rows = counted.values();
    for (ObjectiveScore &row : rows)
        row.score = score(row.questions - row.right, row.questions);
    // Example: objective A with 1 right of 2 and B with 2 right of 4 both score 500; B comes first
    // because it has more questions.
    std::sort(rows.begin(), rows.end(), [](const ObjectiveScore &a, const ObjectiveScore &b) {
        if (a.score != b.score)
            return a.score < b.score;
        if (a.questions != b.questions)
            return a.questions > b.questions;
        return a.objective < b.objective;
    });
    return rows;
}

} // namespace scoring
