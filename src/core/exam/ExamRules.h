#pragma once

// The fixed numbers of a timed exam.
inline constexpr int kExamQuestions = 60;
inline constexpr int kExamMinutes = 90;
// An exam on the questions missed before gives each this long, as a full exam does.
inline constexpr int kSecondsPerQuestion = kExamMinutes * 60 / kExamQuestions;
inline constexpr int kPassScore = 700;
inline constexpr int kFullScore = 1000;
// The candidate is warned when this much time is left (10 minutes, then 1).
inline constexpr int kWarningSeconds[] = {600, 60};
// While an exam runs its progress is stored at least this often, in seconds.
inline constexpr int kProgressSeconds = 15;
