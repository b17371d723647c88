#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

class Database;
class QRandomGenerator;

// The message of a draw that cannot find enough questions.
inline constexpr char kDrawTooFewMessage[] = "Request is greated than the total number of records.";

struct DrawnQuestions {
    QList<qint64> ids; // in the order drawn, the order of sl_no
    // Fewer questions than wanted: tblRandom is left empty and ids too; the
    // candidate is shown kDrawTooFewMessage.
    bool tooFew = false;
};

// Starts a new exam's draw, all in one transaction: clears the exam's marks
// (left behind by an exam that was never ended through Exit), empties
// tblRandom, and fills it with questionCount distinct IDs of the exam's
// answer-sheet table, each equally likely, with sl_no 1.. in the order drawn.
// It looks IDs up by their key or index and never reads the table whole, so
// its time and memory do not grow with the exam's size.
// The generator is seeded by the caller (from the clock in the program).
Result<DrawnQuestions> drawRandomQuestions(Database &database, int exam, int questionCount, QRandomGenerator &random);

// Starts an exam on questions chosen beforehand (the questions missed in
// earlier attempts), clearing what the last exam left as a new draw does: the
// IDs that are in the exam's answer-sheet table, each once, in the order
// given. None of them there: tooFew, and tblRandom is left empty.
Result<DrawnQuestions> drawGivenQuestions(Database &database, int exam, const QList<qint64> &ids);
