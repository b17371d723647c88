/*
 * Maps an exam number from 1 to 3 to its answer-sheet or answer-key table name, and any other
 * number to an empty string.
 */
#include "core/db/ExamTables.h"

namespace bank {

QString answerSheetTable(int exam)
{
    static const char *const names[] = {"exam1", "exam2", "exam3"};
    return isExamNumber(exam) ? QString::fromLatin1(names[exam - 1]) : QString();
}

QString answerKeyTable(int exam)
{
    static const char *const names[] = {"exam11", "exam22", "exam33"};
    return isExamNumber(exam) ? QString::fromLatin1(names[exam - 1]) : QString();
}

} // namespace bank
