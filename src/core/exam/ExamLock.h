#pragma once

#include "core/Result.h"

#include <QString>

#include <memory>

class Database;
class QLockFile;

// The lock a program holds on one exam of a bank while it runs that exam: a
// lock file beside the bank ("varnex09.mdb.exam1.lock") naming the host and
// the process. A second copy of the program on the same bank cannot take it,
// so it neither runs the exam twice nor clears it under the first one's feet.
// A lock left by a process that no longer runs is taken over.
class ExamLock
{
public:
    ~ExamLock();
    ExamLock(const ExamLock &) = delete;
    ExamLock &operator=(const ExamLock &) = delete;

    // The lock on the exam, to be held while it is started, taken up or
    // discarded and while it runs. Fails, saying where the exam is open, when
    // another program holds it. A folder where no lock file can be made gives
    // an empty lock: such a bank cannot be written either, and says so itself.
    static Result<std::unique_ptr<ExamLock>> take(const Database &database, int exam);
    // The same for a new draw, which replaces the one draw all exams share:
    // it also fails while another program runs any other exam of the bank.
    static Result<std::unique_ptr<ExamLock>> takeForDraw(const Database &database, int exam);

    int exam() const { return m_exam; }

private:
    ExamLock(int exam, std::unique_ptr<QLockFile> file);

    int m_exam;
    std::unique_ptr<QLockFile> m_file;
};
