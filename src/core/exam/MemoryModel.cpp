/*
 * Tracks one question's memory state with the FSRS-6 formulas. review picks a path by whether the
 * state is usable and how many whole days have passed since its last review, updates stability and
 * difficulty, then sets the due date from intervalDays. retrievability and intervalDays share
 * factor() and kDecay, so a state falls due exactly when its computed recall reaches the desired
 * retention.
 */
#include "core/exam/MemoryModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace memory {
namespace {

// FSRS-6's default parameters w0 … w20.
constexpr std::array<double, 21> w = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                      0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                      1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
// Negative because w[20] is positive, so every power of it below falls as time grows.
constexpr double kDecay = -w[20];
constexpr double kMinStability = 0.001;
constexpr int kMaxIntervalDays = 36500;

// Chosen so that recall is 90 % after `stability` days.
double factor()
{
    // Computed once. At days equal to stability, retrievability gives pow(1 + f, kDecay) =
    // pow(0.9^(1/kDecay), kDecay) = 0.9.
    static const double f = std::pow(0.9, 1.0 / kDecay) - 1.0;
    return f;
}

double grade(Rating r)
{
    // The enum's values 1 to 4 serve as the grade, so Good is 3 and makes nextDifficulty's delta
    // 0.
    return static_cast<double>(static_cast<int>(r));
}

double clampDifficulty(double d)
{
    return std::clamp(d, 1.0, 10.0);
}

double initialDifficulty(Rating r)
{
    return w[4] - std::exp(w[5] * (grade(r) - 1.0)) + 1.0;
}

double nextDifficulty(double d, Rating r)
{
    const double delta = -w[6] * (grade(r) - 3.0);
    // Scaling by (10 - d) / 9 shrinks a rise as difficulty nears 10; Again (grade 1) raises
    // difficulty and Easy lowers it.
    const double damped = d + (10.0 - d) * delta / 9.0;
    // Mean reversion towards the difficulty of a first Easy.
    return clampDifficulty(w[7] * initialDifficulty(Rating::Easy) + (1.0 - w[7]) * damped);
}

double recallStability(double d, double s, double r, Rating rating)
{
    const double hardPenalty = rating == Rating::Hard ? w[15] : 1.0;
    const double easyBonus = rating == Rating::Easy ? w[16] : 1.0;
    return s
           * (1.0
              + std::exp(w[8]) * (11.0 - d) * std::pow(s, -w[9]) * (std::exp((1.0 - r) * w[10]) - 1.0) * hardPenalty
                    * easyBonus);
}

double forgetStability(double d, double s, double r)
{
    const double longTerm =
        w[11] * std::pow(d, -w[12]) * (std::pow(s + 1.0, w[13]) - 1.0) * std::exp((1.0 - r) * w[14]);
    const double shortTerm = s / std::exp(w[17] * w[18]);
    // The short-term cap keeps a lapse's stability below s, since exp(w[17] * w[18]) is above 1.
    return std::min(longTerm, shortTerm);
}

// A second answer on the same day.
double sameDayStability(double s, Rating r)
{
    double increase = std::exp(w[17] * (grade(r) - 3.0 + w[18])) * std::pow(s, -w[19]);
    // Only a right answer is kept from lowering stability on the same day.
    if (r == Rating::Good || r == Rating::Easy)
        increase = std::max(increase, 1.0);
    return s * increase;
}

qint64 wholeDaysBetween(const QDateTime &from, const QDateTime &to)
{
    // Counts whole 24-hour periods, not calendar days: 23 hours apart gives 0, and so does a
    // moment before the last review.
    return std::max<qint64>(0, from.secsTo(to) / 86400);
}

} // namespace

bool usable(const State &state)
{
    return state.stability > 0 && std::isfinite(state.stability) && state.difficulty >= 1 && state.difficulty <= 10
           && state.lastReview.isValid();
}

double retrievability(const State &state, const QDateTime &at)
{
    if (!usable(state))
        return 0;
    const auto days = static_cast<double>(wholeDaysBetween(state.lastReview, at));
    return std::pow(1.0 + factor() * days / state.stability, kDecay);
}

int intervalDays(double stability, double desiredRetention)
{
    // At desiredRetention 0.9 the bracket equals factor(), so the interval is the stability
    // rounded: 2.6 gives 3, while 0.4 rounds to 0 and is raised to 1.
    const double days = stability / factor() * (std::pow(desiredRetention, 1.0 / kDecay) - 1.0);
    return static_cast<int>(std::clamp<double>(std::round(days), 1, kMaxIntervalDays));
}

State review(const std::optional<State> &before, Rating rating, const QDateTime &at)
{
    State next;
    if (!before || !usable(*before)) {
        // A first answer takes w0 to w3 by rating, so Good starts at w[2].
        next.stability = w[static_cast<int>(rating) - 1];
        next.difficulty = clampDifficulty(initialDifficulty(rating));
    } else if (wholeDaysBetween(before->lastReview, at) < 1) {
        next.stability = sameDayStability(before->stability, rating);
        next.difficulty = nextDifficulty(before->difficulty, rating);
    } else {
        const double r = retrievability(*before, at);
        next.stability = rating == Rating::Again ? forgetStability(before->difficulty, before->stability, r)
                                                 : recallStability(before->difficulty, before->stability, r, rating);
        next.difficulty = nextDifficulty(before->difficulty, rating);
    }
    // Keeps the result positive so usable() accepts it and the division by stability in
    // retrievability stays finite.
    next.stability = std::max(next.stability, kMinStability);
    next.lastReview = at;
    next.due = at.addDays(intervalDays(next.stability));
    return next;
}

} // namespace memory
