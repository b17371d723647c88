#pragma once

#include "core/Result.h"
#include "core/exam/ExamOptions.h"

#include <QHash>

#include <array>
#include <optional>

class Database;
class QRandomGenerator;

// How one drawn question is shown: the answer slots (1..4) from the top, and
// whether study mode has checked it, which locks its answer.
struct QuestionChoices {
    std::array<int, 4> order{1, 2, 3, 4};
    bool checked = false;
};

// How the exam under way was shaped: its options, and which questions it is on.
struct ExamShape {
    ExamOptions options;
    QuestionSet set = QuestionSet::Drawn;
};

// What the exam under way keeps of its shape in the tables the program adds
// (exam_options, question_choices), so that an exam taken up again keeps its
// options, its shuffled orders and its checked questions.
namespace examshape {

// At a start: the exam's shape in place of its last one, its questions' choices cleared.
Result<void> begin(Database &database, int exam, const ExamShape &shape);
// The stored shape of exam n, read without changing the bank; none when the
// bank has no such table or row (an exam started before there were options).
Result<std::optional<ExamShape>> find(Database &database, int exam);

Result<QHash<qint64, QuestionChoices>> readChoices(Database &database, int exam);
Result<void> storeChoices(Database &database, int exam, qint64 id, const QuestionChoices &choices);

// The four slots in an order drawn at random, every order equally likely.
std::array<int, 4> drawOrder(QRandomGenerator &random);

// The right choices of a question by slot, from the exam's answer key.
Result<std::array<bool, 4>> readKey(Database &database, int exam, qint64 id);

} // namespace examshape
