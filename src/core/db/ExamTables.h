#pragma once

#include <array>

#include <QString>

// An exam number (1, 2 or 3) picks the table pair of its exam from this fixed
// list; nothing else ever chooses a table name.
namespace bank {

inline constexpr std::array<int, 3> kExamNumbers{1, 2, 3};

constexpr bool isExamNumber(int exam)
{
    return exam >= 1 && exam <= 3;
}

// "exam1", "exam2", "exam3": the questions with the candidate's marks.
// An empty text for a number that is no exam.
QString answerSheetTable(int exam);

// "exam11", "exam22", "exam33": the same questions with the correct marks.
QString answerKeyTable(int exam);

} // namespace bank
