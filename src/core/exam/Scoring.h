#pragma once

#include "core/exam/ExamRules.h"

#include <QString>

// How a timed exam is scored and judged. No widgets, no bank: the exam
// session counts the wrong answers and these rules make a result of them.
namespace scoring {

// What the score sheet shows of an ended exam.
struct ExamResult {
    int wrongAnswers = 0;
    int score = 0; // on the 1000-point scale
    bool passed = false;
    QString verdict;
};

// The result of an exam with the given number of wrong answers of its
// kExamQuestions, judged against kPassScore.
ExamResult judge(int wrongAnswers, int exam, int questions = kExamQuestions);

// The score on the 1000-point scale: the right answers as a share of the
// questions, times 1000, rounded down (983 for one wrong answer of 60). Kept
// within 0..1000; no questions at all score 0.
int score(int wrongAnswers, int totalQuestions);

// A score at the pass mark passes.
bool passed(int score, int passScore);

// The verdict under the score: "Congratulations!" for a pass; a fail reads
// "Please try again!", or "Sorry, Please try again!" in exam 3.
QString verdictText(bool passed, int exam);

// "983/1000".
QString pointsText(int points);

} // namespace scoring
