#pragma once

#include <QString>

class Database;
class QRandomGenerator;

// The message of a draw that cannot find enough questions.
inline constexpr char kDrawTooFewMessage[] = "Request is greated than the total number of records.";

struct DrawResult {
    enum class Outcome {
        Drawn,    // tblRandom holds questionCount distinct IDs
        TooFew,   // fewer questions than wanted: tblRandom is empty; show kDrawTooFewMessage
        Failed,   // the bank could not be read or written: errorText says why
    } outcome = Outcome::Failed;
    QString errorText;
};

// Starts a new exam's draw, all in one transaction: clears the exam's marks
// (left behind by an exam that was never ended through Exit), empties
// tblRandom, and fills it with questionCount distinct IDs of the exam's
// answer-sheet table, each equally likely, with sl_no 1.. in the order drawn.
// The generator is seeded by the caller (from the clock in the program).
DrawResult drawRandomQuestions(Database &database, int exam, int questionCount, QRandomGenerator &random);
