#pragma once

#include <QList>
#include <QString>

// The right answers of a multiple-choice question from the credit of each
// answer, as Moodle XML and GIFT give it in percent.
namespace formats {

struct Key {
    QList<bool> right; // one per answer
    QString skip;      // why the question cannot be keyed as its author meant; empty when it can
    QString remark;    // what the key leaves out of the author's credits; empty when nothing
};

// Only answers worth 100 % are right, or, in a multiple-answer question, the
// answers of positive credit when those add up to 100 %. A single-answer
// question keeps its one best answer as right (a second one of full credit
// skips it), and the partial credit of others, which a bank cannot give, is
// told in the remark.
Key keyOf(const QList<double> &credits, bool single);

} // namespace formats
