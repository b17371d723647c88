#include "gui/kit/AnswerLayout.h"

#include "core/exam/QuestionRules.h"

#include <QAbstractButton>
#include <QRadioButton>

void connectOptionRule(const AnswerBoxes &boxes)
{
    for (int n = 0; n < 4; ++n) {
        QObject::connect(boxes.options[n], &QAbstractButton::toggled, boxes.options[n], [boxes, n](bool selected) {
            if (!selected)
                return;
            for (int k = 0; k < 4; ++k)
                boxes.checks[k]->setChecked(k == n);
        });
    }
}

void applyAnswerLayout(const QString &questionType, const AnswerBoxes &boxes)
{
    const bool single = questions::isSingleAnswer(questionType);
    if (single) {
        // All clear first (an exclusive group cannot clear its last option),
        // then select in order 1..4 as clicks would: in one group the last
        // ticked choice stays selected, and where the option rule is connected
        // the first selection clears the other ticks.
        for (QRadioButton *option : boxes.options) {
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
        for (int n = 0; n < 4; ++n) {
            if (boxes.checks[n]->isChecked())
                boxes.options[n]->setChecked(true);
        }
    }
    for (int n = 0; n < 4; ++n) {
        boxes.checks[n]->setVisible(!single);
        boxes.options[n]->setVisible(single);
    }
}
