#pragma once

#include "core/Result.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Database;

// An exam that was under way when the program last ended, as its stored
// progress tells: enough to offer it back and to take it up again.
struct UnfinishedExam {
    int exam = 0;
    QString candidate;
    QDateTime started;
    qint64 secondsLeft = 0;
    int position = 0;
    bool paused = false;
    int questions = 0;
    qint64 secondsTotal = 0;
    int answered = 0;
};

// The progress of the exam under way, kept in the table the program adds to
// the bank (exam_progress), one row an exam: what is needed to take the exam
// up again after the program ended without finishing it.
namespace progress {

// Stores where an exam stands in place of its last progress; answered is
// not stored (the marks tell it). It does not wait for the disk: the
// progress is stored again at the next move.
Result<void> store(Database &database, const UnfinishedExam &stand);

// The exam left unfinished in the bank, if any: the one whose progress and
// draw are stored. None when the bank has no progress table.
Result<std::optional<UnfinishedExam>> findUnfinished(Database &database);

// Clears an unfinished exam's marks, review marks and progress, as a new start does.
Result<void> discardUnfinished(Database &database, int exam);

} // namespace progress
