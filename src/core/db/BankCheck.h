#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The check of a question bank file: every table and field the program needs,
// the answer sheets and keys of each exam matching, marks that are 0 or 1, a
// single correct mark for single-answer questions, readable exhibit pictures,
// the number of questions of each exam, and, where an exam's questions have
// objectives, each question having one named in the exam's list. It opens
// the file read-only and never changes it; it hands each problem to a sink as
// it finds it, returns the counts, and prints nothing.
namespace bank {

struct CheckProblem {
    enum class Severity { Error, Warning };

    Severity severity = Severity::Error;
    int exam = 0;             // 0: not a problem of one exam
    std::optional<qint64> id; // the question's ID, when the problem is one question's
    QString message;

    // "exam 2, ID 214: single-answer question has 2 correct marks in exam22";
    // a warning starts with "warning: ".
    QString text() const;
};

struct CheckReport {
    int found = 0;     // problems found
    int questions = 0; // rows of the answer-key tables
    int exams = 0;     // exams whose table pair could be read

    bool ok() const { return found == 0; }
};

// Reads the picture file at a path; fails with the reader's reason.
using PictureReader = std::function<Result<void>(const QString &path)>;

// Takes each problem as it is found.
using ProblemSink = std::function<void(const CheckProblem &problem)>;

// The sink for a caller that wants the problems in a list: appends each to problems.
ProblemSink collectInto(QList<CheckProblem> &problems);

// Checks the bank file at path. Exhibit files are looked up relative to the
// folder of the bank file and read with readPicture. questionsPerExam is the
// least number of questions each exam must have (the draw takes that many). The tables are read once, row by
// row, both tables of an exam side by side in the order of their IDs, so the
// check keeps only a few rows at a time at any size of bank (and, unless the
// sink keeps them, no list of problems either).
CheckReport checkBankFile(const QString &path, int questionsPerExam, const PictureReader &readPicture,
                          const ProblemSink &sink);

} // namespace bank
