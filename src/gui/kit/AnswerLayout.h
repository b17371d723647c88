#pragma once

#include <array>

#include <QString>

class QAbstractButton;
class QRadioButton;

// The four choices of a question window: an option button and a check box
// per choice, lying on the same spot. The check boxes alone hold the marks.
struct AnswerBoxes {
    std::array<QRadioButton *, 4> options{};
    std::array<QAbstractButton *, 4> checks{};
};

// Option rule: selecting option n (by a click, the keyboard, a screen reader
// or code) ticks check n and clears the other three, in the order 1..4.
void connectOptionRule(const AnswerBoxes &boxes);

// Shows option buttons for a single-answer question, the option of a ticked
// check selected (of several ticks, the last; with the option rule connected,
// the first, whose selection clears the others); check boxes for any other
// type. Hidden options keep their state.
void applyAnswerLayout(const QString &questionType, const AnswerBoxes &boxes);
