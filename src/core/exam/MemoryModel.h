#pragma once

#include <QDateTime>

#include <optional>

// How well a candidate remembers one question, and when to bring it back:
// the FSRS-6 memory model (open-spaced-repetition, "The Algorithm", version
// 6) with its published default parameters and no learning steps, since a
// question comes back in a later exam or study session, not minutes later.
//
// An answer is a review: right is rated Good, wrong Again. Stability is the
// number of days after which the chance of recalling the question has fallen
// to 90 %; difficulty runs from 1 to 10.
namespace memory {

enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct State {
    double stability = 0;
    double difficulty = 0;
    QDateTime lastReview;
    QDateTime due;
};

// A state a review can start from: a stored state that is damaged (stability
// not above 0, difficulty outside 1 to 10, no date) counts as never answered.
bool usable(const State &state);

// The chance of recalling the question at `at`: 0.9 when `at` is
// `stability` days after the last review.
double retrievability(const State &state, const QDateTime &at);

// Days until the chance of recalling falls to `desiredRetention`, in whole
// days, at least 1.
int intervalDays(double stability, double desiredRetention = 0.9);

// The state after answering at `at`; `before` is empty for a question never
// answered. The next review is due when recall is expected to fall to 90 %.
State review(const std::optional<State> &before, Rating rating, const QDateTime &at);

inline Rating ratingOf(bool right)
{
    return right ? Rating::Good : Rating::Again;
}

} // namespace memory
