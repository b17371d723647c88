#pragma once

#include "core/exam/ExamRules.h"

#include <QString>
#include <QVariantList>

class QSqlQuery;

// The fewest questions an exam the candidate shapes may have.
inline constexpr int kFewestQuestions = 5;
// The extra time a candidate may be granted, as a share of the time limit.
inline constexpr int kExtraTimePercents[] = {0, 25, 50, 100};

// How the candidate wants the exams started from now on. Its default is the
// exam as it is without options: 60 questions in 90 minutes, the choices in
// the bank's order.
struct ExamOptions {
    int questions = kExamQuestions;
    int minutes = kExamMinutes;
    bool untimed = false;
    int extraTimePercent = 0;
    bool shuffle = false;
    bool studyMode = false;
    bool hideClock = false;

    bool operator==(const ExamOptions &) const = default;
    bool isDefault() const { return *this == ExamOptions{}; }

    // The time limit of an exam of these options, extra time included.
    qint64 examSeconds() const { return withExtraTime(qint64(minutes) * 60); }
    // The seconds a question gets at the rate of these options (90 by
    // default), before extra time: the rate of an exam on questions chosen beforehand.
    qint64 secondsPerQuestion() const { return qint64(minutes) * 60 / std::max(questions, 1); }
    qint64 withExtraTime(qint64 seconds) const { return seconds * (100 + extraTimePercent) / 100; }

    // Kept in range: a count within 5..60, a limit of at least a minute, one of the extra times offered.
    ExamOptions checked() const;
};

// Which questions an exam is on: a draw from the bank, or the questions the
// history gives (those missed before, those the study schedule has due). The
// numbers are what the added table stores.
enum class QuestionSet { Drawn = 0, Missed = 1, Due = 2 };

namespace examoptions {

// The time limit that goes with a number of questions while the candidate
// has not set one: 90 seconds a question, rounded up to whole minutes.
int scaledMinutes(int questions);

// What differs from the default, for the score sheet and the history:
// "30 questions, 45 minutes, extra time 50 %, choices shuffled, study mode";
// empty for the default.
QString differences(const ExamOptions &options);

// What sets an exam apart from the fixed one, for its window title and the
// offer to take it up again: "missed questions" or "due questions", then the
// differences; empty for the fixed exam.
QString describeExam(const ExamOptions &options, QuestionSet set);

// The options as the added tables store them, in the column order of
// statements::optionColumns(), and back from those values.
QVariantList storedValues(const ExamOptions &options);
ExamOptions fromStored(const QVariantList &values);
// The options read from a row whose option columns start at firstColumn.
ExamOptions fromRow(const QSqlQuery &row, int firstColumn);

} // namespace examoptions
