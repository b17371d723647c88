/*
 * Derives a question's key from each answer's credit in percent. keyOf returns one right flag per
 * answer, plus skip or remark text that names answers by their number from 1. In a multiple-answer
 * question, every positive answer is right when the positive credits sum to 100 within 0.1;
 * otherwise only full-credit answers are. A single-answer question is skipped when two answers
 * have full credit or when the best credit is tied. Otherwise its best positive answer is kept as
 * the right one.
 */
#include "formats/Key.h"

#include <QStringList>

#include <cmath>

namespace formats {

namespace {

// Full credit allows a margin for rounding: 99.995 counts as full, 99.9 does not.
bool isFull(double credit)
{
    return credit >= 99.99;
}

// "answers 2, 4": the numbers, from 1, of the answers at indexes.
QString answersNumbered(const QList<qsizetype> &indexes)
{
    QStringList numbers;
    for (const qsizetype index : indexes)
        numbers.append(QString::number(index + 1));
    return QStringLiteral("answers ") + numbers.join(QStringLiteral(", "));
}

QString partialDropped(const QList<qsizetype> &indexes)
{
    return QStringLiteral("partial credit of %1 dropped").arg(answersNumbered(indexes));
}

} // namespace

Key keyOf(const QList<double> &credits, bool single)
{
    Key key;
    key.right = QList<bool>(credits.size(), false);
    QList<qsizetype> full;
    QList<qsizetype> positive;
    double sum = 0;
    for (qsizetype i = 0; i < credits.size(); ++i) {
        if (isFull(credits[i]))
            full.append(i);
        if (credits[i] > 0) {
            positive.append(i);
            sum += credits[i];
        }
    }

    if (!single) {
        // Positive credits that make up the whole mark each mark a right answer.
        const bool whole = std::abs(sum - 100) < 0.1;
        QList<qsizetype> dropped;
        for (const qsizetype i : std::as_const(positive)) {
            key.right[i] = whole || isFull(credits[i]);
            if (!key.right[i])
                dropped.append(i);
        }
        if (!dropped.isEmpty())
            key.remark = partialDropped(dropped);
        return key;
    }

    if (full.size() > 1) {
        key.skip = QStringLiteral("a single-answer question with %1 of full credit: it can have one right answer")
                       .arg(answersNumbered(full));
        return key;
    }
    // With no positive credit, no answer is right, and neither skip nor remark is set.
    if (positive.isEmpty())
        return key;
    qsizetype best = positive.first();
    QList<qsizetype> tied{best};
    for (const qsizetype i : std::as_const(positive)) {
        if (credits[i] > credits[best]) {
            best = i;
            tied = {i};
        } else if (i != best && credits[i] == credits[best]) {
            tied.append(i);
        }
    }
    if (tied.size() > 1) {
        key.skip = QStringLiteral("a single-answer question whose %1 share the best credit, %2 %: "
                                  "it can have one right answer")
                       .arg(answersNumbered(tied))
                       .arg(credits[best]);
        return key;
    }
    key.right[best] = true;
    QStringList said;
    if (!isFull(credits[best]))
        said.append(
            QStringLiteral("answer %1, worth %2 %, is taken as the right one").arg(best + 1).arg(credits[best]));
    QList<qsizetype> dropped = positive;
    dropped.removeOne(best);
    if (!dropped.isEmpty())
        said.append(partialDropped(dropped));
    key.remark = said.join(QStringLiteral("; "));
    return key;
}

} // namespace formats
