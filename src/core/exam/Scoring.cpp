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
    result.passed = passed(result.score, kPassScore);
    result.verdict = verdictText(result.passed, exam);
    return result;
}

QString pointsText(int points)
{
    return QStringLiteral("%1/%2").arg(points).arg(kFullScore);
}

} // namespace scoring
