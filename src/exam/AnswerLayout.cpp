/*
 * Keeps four option buttons and four check boxes in step. The check boxes hold the stored marks,
 * and for single-answer questions the option buttons are shown in their place. Picking an option
 * rewrites all four check marks.
 */
#include "exam/AnswerLayout.h"

#include <QAbstractButton>
#include <QRadioButton>

void connectOptionRule(const AnswerBoxes &boxes)
{
    for (int n = 0; n < 4; ++n) {
        // Choosing option n ticks check n and clears the other three, so a single answer is stored
        // as one mark.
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
    const bool single = questionType == QLatin1String(kSingleAnswer);
    if (single) {
        // Options are grouped by their parent; a group must let all four go clear.
        for (QRadioButton *option : boxes.options)
            option->setAutoExclusive(false);
        // The option buttons copy the stored marks. Setting a mark fires the rule above, which
        // ticks only that option's check box.
        for (int n = 0; n < 4; ++n)
            boxes.options[n]->setChecked(boxes.checks[n]->isChecked());
        for (QRadioButton *option : boxes.options)
            option->setAutoExclusive(true);
    }
    for (int n = 0; n < 4; ++n) {
        boxes.checks[n]->setVisible(!single);
        boxes.options[n]->setVisible(single);
    }
}
