#pragma once

#include "app/ExamRules.h"

#include <QString>

#include <optional>

// The values through which the windows hand work to each other. One object,
// owned by the application and handed to every window by reference.
//
// Every value starts Empty. Empty compares equal to 0 and to the empty text
// and counts as 0 in arithmetic, so whole numbers start at 0 and texts as a
// null QString. exhibitPath is Empty or Null as std::nullopt.
struct SharedGlobals {
    // 1, 2, 3 while a timed exam runs; 11, 22, 33 while a bank is reviewed; 0 after the score sheet's Exit.
    int activeExam = 0;
    // The name typed at exam start; possibly empty.
    QString candidateName;
    // Length of a timed exam in minutes, set by every tick of the exam clock.
    int examMinutes = 0;
    // Pass mark on the 1000-point scale, set when a score sheet is built.
    int passScore = 0;
    // Number of questions a score is computed over, set when a score sheet is built.
    int totalQuestions = 0;
    // diagram1 of the question last looked at: its exhibit file, empty or Null when it has none.
    std::optional<QString> exhibitPath;
    // The exam whose wrongly answered questions are on screen.
    int wrongAnswerExam = 0;
    // Ordinal of the question shown in the exam window.
    int examQuestionNumber = 0;

    void setExamMinutes() { examMinutes = kExamMinutes; }

    // A Null or empty file name means that the question has no exhibit.
    bool hasExhibit() const { return exhibitPath.has_value() && !exhibitPath->isEmpty(); }

    bool isTimedExam() const { return activeExam >= 1 && activeExam <= 3; }
};
