#pragma once

#include <QString>
#include <QStringList>

// The statement catalogue: every statement the program runs on the bank, as
// fixed SQL text chosen by the exam number n (1, 2 or 3). Table names come from
// the fixed list of ExamTables; values are bound parameters, never spliced in.
// A number that is no exam gives an empty text, which no source will run.
//
// Columns that two joined tables share are given dotted aliases
// ("tblRandom.ID", "exam1.ID", "exam11.correctanswer1") so that a source
// addresses them by those names; every other column keeps its bare field name.
namespace statements {

// The drawn questions of exam n, one row per tblRandom row, in the order of
// the draw. Columns: "tblRandom.ID", "<sheet>.ID", then the other fields of the
// answer-sheet row. Marks written back go to the answer-sheet table.
QString drawnQuestionsQuery(int n);

// The answer-key row of one question of exam n; binds the question's ID.
QString questionKeyQuery(int n);

// The drawn questions (those in tblRandom) whose answer-sheet marks differ
// from the key in any of the four, in the order of the draw.
QString wrongAnswersQuery(int n);

// The same rows with the key's question, choices, explanation and exhibit, the
// key's marks as "<key>.correctanswerK" and the candidate's as "<sheet>.correctanswerK".
QString wrongAnswerReviewQuery(int n);

// Sets all four marks of exam n's answer sheet to No, writing only the rows
// that hold a mark (any mark that is not 0, Null included). With the index of
// markedRowsIndexStatement() it visits only those rows, at any size of table.
QString resetMarksStatement(int n);

// Of the drawn questions of exam n, in the order of drawnQuestionsQuery(n):
// the ID and whether any of its four marks is set ("answered").
QString drawnAnsweredQuery(int n);

// The tables the program adds to a bank for what the bank format does not
// hold: the review marks, the struck-out choices and the progress of a running exam, the history of
// finished attempts, the questions' objectives and the study schedule. They
// are made, when missing, as the bank is opened; the bank's own tables are
// never changed, and a bank without the added tables is still a complete bank.
QStringList programTableStatements();

// The review marks of a running exam, in marked_questions; each binds the
// exam number first, then the question ID where there is one.
QString reviewMarksQuery();
QString addReviewMarkStatement();
QString removeReviewMarkStatement();
QString clearReviewMarksStatement();

// The choices struck out in a running exam, in struck_choices, by the bank's
// answer slot; each binds the exam number first, then ID and slot where
// there are.
QString strikesQuery();
QString addStrikeStatement();
QString removeStrikeStatement();
QString clearStrikesStatement();

// The progress of the exam under way (exam_progress): stored in place of any
// row of the same exam; binds exam, candidate, started, seconds_left,
// position, paused, questions, seconds_total.
QString storeProgressStatement();
// Removes the progress of exam n; binds the exam number.
QString clearProgressStatement();
// Removes the progress of every exam (a new draw replaces the one it needs).
QString clearAllProgressStatement();
// The progress stored last: exam, candidate, started, seconds_left, position,
// paused, questions, seconds_total.
QString lastProgressQuery();

// The history of finished attempts (attempts, attempt_answers). Appends an
// attempt; binds exam, candidate, started, ended, seconds_used, questions,
// wrong, score, passed.
QString addAttemptStatement();
// Appends the right or wrong of one question to the attempt appended last;
// binds the question ID, then whether it was answered rightly.
QString addAttemptAnswerStatement();
// Every attempt, newest first: id, exam, candidate, started, ended,
// seconds_used, questions, wrong, score, passed, then its option columns
// (Null for an attempt stored without them).
QString attemptsQuery();
// The questions of exam n answered wrongly in its attempts that are still in
// its answer sheet, each once, the most recently missed first; binds the exam
// number, then the most to give.
QString missedQuestionsQuery(int n);
// The questions answered wrongly at least once, over every exam: exam, ID,
// times drawn, times wrong, last answered; the most often wrong first, then
// the most recently answered; binds the most to give.
QString wrongQuestionsQuery();

// The options an exam was taken with, as exam_options and attempt_options
// store them: questions, minutes, untimed, extra_percent, shuffle, study, hide_clock.
QString optionColumns();
// The options of the exam under way (exam_options), stored at its start in
// place of those of the exam's last start; binds exam, missed (an exam on
// the questions missed before), then the option columns.
QString storeExamOptionsStatement();
// The stored options of exam n: missed, then the option columns; binds the exam number.
QString examOptionsQuery();
// The order each drawn question's choices are shown in, and whether study
// mode checked it (question_choices). Clears those of an exam; binds the exam number.
QString clearQuestionChoicesStatement();
// Stores one question's; binds exam, ID, choice_order ("3142": the answer
// slots top to bottom), checked.
QString storeQuestionChoicesStatement();
// Every stored question of exam n: ID, choice_order, checked; binds the exam number.
QString questionChoicesQuery();
// The options of the attempt appended last (attempt_options); binds the option columns.
QString addAttemptOptionsStatement();
// The tables a training room's cached bank adds: which room and version it
// holds and for which login (room_cache, one row), and the outbox of attempts
// not yet sent (room_outbox). A trigger puts every attempt stored into the
// outbox in the attempt's own transaction, with the id the server keys it by.
QStringList roomCacheStatements();
// The cached version and the login: version, login.
QString roomCacheQuery();
// Sets the cached version; binds the version.
QString setRoomVersionStatement();
// Sets the login whose attempts are stored from now on; binds the login.
QString setRoomLoginStatement();
// The attempts waiting to be sent by a login, oldest first: attempt, uuid,
// bank_version, exam, candidate, started, ended, seconds_used, questions,
// wrong, score, passed, then the option columns (Null for the standard
// exam); binds the login.
QString waitingAttemptsQuery();
// The number of attempts waiting, of any login.
QString waitingCountQuery();
// The right or wrong of an attempt's questions in their order: ID, correct; binds the attempt.
QString attemptAnswersQuery();
// Takes a sent attempt out of the outbox; binds the attempt.
QString removeFromOutboxStatement();
// The objectives of the questions (question_objectives) and the exam's list
// of objectives with their weights (exam_objectives), written by the bank
// tool. Stores a question's objective; binds exam, ID, objective.
QString addQuestionObjectiveStatement();
// The ID and objective of every question of an exam that has one; binds the exam number.
QString questionObjectivesQuery();
// Appends an objective to an exam's list; binds exam, objective, weight.
QString addExamObjectiveStatement();
// An exam's objectives with their weights, in the order written; binds the exam number.
QString examObjectivesQuery();
// The IDs of the answer-key table's questions without an objective, when
// some question of the exam has one; binds the exam number twice.
QString questionsWithoutObjectiveQuery(const QString &keyTable);

// The study schedule (study_schedule): each candidate's memory state of each
// question answered. Stores a state in place of the last; binds candidate,
// exam, ID, stability, difficulty, last_review, due.
QString storeScheduleStatement();
// The stored state of one question: stability, difficulty, last_review, due;
// binds candidate, exam, ID.
QString scheduleStateQuery();
// How many of a candidate's questions of exam n are due at a time (due at
// or before it), of those still in its answer sheet; binds candidate, exam,
// the time as stored.
QString dueCountQuery(int n);
// Their IDs, the earliest due first; binds the same, then the most to give.
QString dueQuestionsQuery(int n);

// Creates, unless it is there, the index of the answer-sheet rows of exam n
// that hold a mark: a partial index that the reset above reads. The program
// adds it to a bank it opens; a bank without it works the same, the reset
// then reads the whole table.
QString markedRowsIndexStatement(int n);

// Creates, unless it is there, an index on the ID of exam n's answer sheet,
// for a table whose ID is not its row key (a converted or hand-made bank):
// the draw looks IDs up through it.
QString idIndexStatement(int n);

// Empties tblRandom.
QString clearDrawStatement();
// Appends one drawn question to tblRandom; binds sl_no, then the ID.
QString appendDrawStatement();
// The IDs of the draw in tblRandom, in the order drawn.
QString drawQuery();
// The IDs of the draw that exam n's answer key has no row for, in the order drawn.
QString drawnWithoutKeyQuery(int n);

// Empties showans.
QString clearShownAnswerStatement();

// Appends the one showans row; binds the question ID.
QString appendShownAnswerStatement();

// The whole answer key of exam n in its stored order (the bank review).
QString answerKeyQuery(int n);

// The rows of "Test Information" in stored order; the first is used.
QString testInformationQuery();

} // namespace statements
