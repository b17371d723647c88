#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The teacher's report over a room's attempts: plain arithmetic on the rows
// the server gave, no connection. A figure that cannot be computed (one
// attempt, no spread of scores) is empty rather than a made-up number.
namespace roomstats {

// One attempt as sent, in the order it was taken.
struct Attempt {
    QString candidate;
    int exam = 0;
    int score = 0; // on the 1000-point scale
    bool passed = false;
    QMap<int, bool> answers; // question ID -> answered right
};

// A question drawn in fewer attempts than this is flagged "too few attempts"
// instead of being judged on its figures.
inline constexpr int kFewAttempts = 5;
// Facility bounds outside which a question looks broken.
inline constexpr double kTooEasy = 0.95;
inline constexpr double kTooHard = 0.20;

struct CandidateRow {
    QString candidate;
    int exam = 0;
    int attempts = 0;
    int first = 0;
    int best = 0;
    int last = 0;
    bool lastPassed = false;
};

struct ExamRow {
    int exam = 0;
    int attempts = 0; // the attempts counted
    double mean = 0;
    double median = 0;
    std::optional<double> deviation; // sample standard deviation (n - 1)
    double passRate = 0;
    int sharedQuestions = 0; // the questions every counted attempt was given
    std::optional<double> alpha;
};

struct QuestionRow {
    int exam = 0;
    int id = 0;
    int drawn = 0;
    int right = 0;
    double facility = 0;
    std::optional<double> discrimination;
    QString flag; // empty when the question looks sound
};

struct Report {
    QList<CandidateRow> candidates;
    QList<ExamRow> exams;
    QList<QuestionRow> questions;
    QList<int> scores; // of the attempts counted, for the histogram
};

// A share as the report writes it: "95 %".
QString percentText(double share);

// The three tables: candidates from every attempt given, exams and questions
// from the counted ones.
Report makeReport(const QList<Attempt> &attempts, bool allAttempts);

} // namespace roomstats
