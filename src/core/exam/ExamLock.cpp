/*
 * Takes an exam's lock as a QLockFile beside the bank file, named from the bank's path and the
 * exam number. The lock is wrapped in an ExamLock that owns the file and releases it when
 * destroyed. take refuses with a message naming the holding process when the lock is held.
 * takeForDraw first takes the exam's own lock, then takes and at once drops each other exam's
 * lock, so a draw is refused while any of them is held.
 */
#include "core/exam/ExamLock.h"

#include "core/db/Database.h"
#include "core/db/ExamTables.h"

#include <QLockFile>
#include <QSysInfo>

namespace {

QString lockPath(const Database &database, int exam)
{
    // For a bank file q.mdb and exam 2 this gives q.mdb.exam2.lock, so each exam of each bank has
    // its own lock.
    return database.filePath() + QStringLiteral(".exam%1.lock").arg(exam);
}

// Who holds the lock, as the refusal says it.
Failure heldElsewhere(const QLockFile &file, int exam)
{
    qint64 pid = 0;
    QString host;
    QString application;
    file.getLockInfo(&pid, &host, &application);
    // A holder on this computer, or one whose host is unknown, is named by its process ID alone;
    // one elsewhere also gets its host name.
    const QString where = host.isEmpty() || host == QSysInfo::machineHostName()
                              ? QStringLiteral("process %1").arg(pid)
                              : QStringLiteral("process %1 on the computer %2").arg(QString::number(pid), host);
    return {QStringLiteral("Varnex Exam #%1 is open in another Corvantis window (%2). Finish or close it there first.")
                .arg(QString::number(exam), where)};
}

} // namespace

ExamLock::ExamLock(int exam, std::unique_ptr<QLockFile> file)
    : m_exam(exam)
    , m_file(std::move(file))
{
}

// Defined here rather than in the header so that QLockFile is a complete type where the unique_ptr
// deletes it.
ExamLock::~ExamLock() = default;

Result<std::unique_ptr<ExamLock>> ExamLock::take(const Database &database, int exam)
{
    auto file = std::make_unique<QLockFile>(lockPath(database, exam));
    // An exam runs for hours: only a lock whose process is gone is stale, never an old one.
    file->setStaleLockTime(0);
    // tryLock(0) does not wait. Only LockFailedError refuses. Any other error, such as a folder
    // where no file can be made, drops the file and gives a lock that holds nothing.
    if (!file->tryLock(0)) {
        if (file->error() == QLockFile::LockFailedError)
            return heldElsewhere(*file, exam);
        file.reset();
    }
    return std::unique_ptr<ExamLock>(new ExamLock(exam, std::move(file)));
}

Result<std::unique_ptr<ExamLock>> ExamLock::takeForDraw(const Database &database, int exam)
{
    Result<std::unique_ptr<ExamLock>> own = take(database, exam);
    if (!own)
        return own;
    for (const int other : bank::kExamNumbers) {
        if (other == exam)
            continue;
        // Each other exam's lock taken here is released when free goes out of scope at the end of
        // this if; only the exam's own lock is returned.
        if (const Result<std::unique_ptr<ExamLock>> free = take(database, other); !free)
            return Failure{
                free.error()
                + QStringLiteral(" The exams share one draw of questions, so no exam can start until then.")};
    }
    return own;
}
