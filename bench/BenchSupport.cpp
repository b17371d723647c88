/*
 * Provides the benchmarks' shared helpers: timing a step until a chosen window has painted,
 * finding a visible button by object name, reading this process's memory from /proc, filling a
 * bank file with generated questions through SQL, and forking a child program to measure it.
 * Series::time creates a PaintWatch for each call, so only paints that happen after the step count
 * toward its window. makeBankFolder copies the sample folder and then calls makeQuestions once for
 * each of exams 1 to 3. Any failed open, SQL statement or button lookup ends the process through
 * qFatal.
 */
#include "BenchSupport.h"

#include "gui/app/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QWidget>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {
namespace {

// Takes the list by value so the sort leaves the caller's list alone. For an even size it returns
// the upper middle value: {1,2,3,4} gives index 2, so 3. An empty list gives 0.
double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// CPU time of every thread of this process, in ms: tv_sec 2 and tv_nsec 500000 give 2000 + 0.5 =
// 2000.5.
double processorNowMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Notes which windows have painted since it was made.
class PaintWatch : public QObject
{
public:
    // Installed on the application object, so it sees the events of every object for as long as it
    // lives.
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted(QWidget *window) const { return m_painted.contains(window); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Records the top-level window of any painted widget, so a child's paint counts for its
        // window. Each paint appends again, so duplicates are expected.
        if (event->type() == QEvent::Paint && object->isWidgetType())
            m_painted.append(static_cast<QWidget *>(object)->window());
        // Returning false lets every paint proceed normally.
        return false;
    }

private:
    QList<QWidget *> m_painted;
};

} // namespace

void Series::time(const std::function<void()> &step, const std::function<QWidget *()> &window)
{
    // Created before the step so that paints the step causes are already being watched.
    PaintWatch watch;
    const double processorStart = processorNowMs();
    QElapsedTimer timer;
    timer.start();
    step();
    // The window is asked for only after the step, since the step may be what creates or shows it.
    QWidget *shown = window ? window() : nullptr;
    // One pass of events happens even with no window. With a window, the loop waits up to 5 s
    // overall, blocking at most 5 ms per wait.
    QCoreApplication::processEvents();
    while (shown && !watch.painted(shown) && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    // Both times are appended before the paint check, so a timed-out run is recorded just before
    // the fatal exit.
    ms.append(double(timer.nsecsElapsed()) / 1e6);
    processorMs.append(processorNowMs() - processorStart);
    if (shown && !watch.painted(shown))
        qFatal("the window %s did not paint", qPrintable(shown->objectName()));
}

double Series::median() const
{
    return medianOf(ms);
}

void Series::print() const
{
    if (ms.isEmpty())
        return;
    // The goal verdict compares the median, not the slowest run, against goalMs.
    const double slowest = *std::max_element(ms.cbegin(), ms.cend());
    std::printf("  %-44s %6lld runs   median %8.2f ms   max %8.2f ms   processor %8.2f ms", qPrintable(name),
                qlonglong(ms.size()), median(), slowest, medianOf(processorMs));
    if (goalMs > 0)
        std::printf("   goal %6.1f ms   %s", goalMs, median() <= goalMs ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

QAbstractButton *button(Application &app, WindowId window, const char *name)
{
    // A missing or hidden window gives no button and so a fatal exit; callers never receive null.
    QWidget *shown = app.windows().find(window);
    auto *found =
        shown && shown->isVisible() ? shown->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qFatal("no button %s on screen", name);
    return found;
}

namespace {

// Lines look like "VmRSS:   12345 kB". The first number after the key is kB, so 12345 / 1024 ≈
// 12.06 MiB. A missing file or field gives 0. The colon in the key keeps one field name from
// matching a longer one.
double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Values bind by position to the ? marks in order.
void exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

} // namespace

double residentMiB()
{
    return statusMiB("VmRSS");
}

double peakResidentMiB()
{
    return statusMiB("VmHWM");
}

QString memoryLine()
{
    return QStringLiteral("resident %1 MiB (private %2 MiB, files and libraries %3 MiB)")
        .arg(statusMiB("VmRSS"), 0, 'f', 1)
        .arg(statusMiB("RssAnon"), 0, 'f', 1)
        .arg(statusMiB("RssFile") + statusMiB("RssShmem"), 0, 'f', 1);
}

double privateMiB()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    double kib = 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        // Both fields are in kB and are summed before the single conversion to MiB.
        if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            kib += line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble();
    }
    return kib / 1024;
}

void makeQuestions(const QString &bankFile, int exam, const BankQuestions &questions)
{
    // The connection name is unique per bank file, and the inner scope destroys the handle before
    // removeDatabase.
    const QString name = QStringLiteral("make-") + bankFile;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(bankFile);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(bankFile));
        // The rollback journal with no syncing, inside a single transaction, makes the bulk
        // rewrite fast.
        exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
        exec(db, QStringLiteral("PRAGMA synchronous=OFF"));
        exec(db, QStringLiteral("BEGIN"));
        QString pictureCase = QStringLiteral("NULL");
        if (!questions.pictures.isEmpty()) {
            // Used only when i % 7 = 0. With 3 pictures: i = 7 gives 1 % 3 = 1 (the second
            // picture), i = 14 gives 2, and i = 21 gives 0.
            pictureCase = QStringLiteral("CASE i / 7 % %1").arg(questions.pictures.size());
            for (int k = 0; k < questions.pictures.size(); ++k)
                pictureCase += QStringLiteral(" WHEN %1 THEN '%2'").arg(k).arg(questions.pictures.at(k));
            pictureCase += QStringLiteral(" END");
        }
        // The texts, one row each k from 0, taken in turn by the questions.
        if (questions.ownTexts)
            exec(db, QStringLiteral("CREATE TEMP TABLE texts AS SELECT row_number() OVER (ORDER BY ID) - 1 AS k,"
                                    " question, ': ' || answer1 AS answer1, ': ' || answer2 AS answer2,"
                                    " ': ' || answer3 AS answer3, ': ' || answer4 AS answer4, explanation"
                                    " FROM exam%1%1")
                         .arg(exam));
        else
            exec(db,
                 QStringLiteral("CREATE TEMP TABLE texts AS SELECT 0 AS k, ? AS question, ? AS answer1, ? AS answer2,"
                                " ? AS answer3, ? AS answer4, ? AS explanation"),
                 {questions.question, questions.choice, questions.choice, questions.choice, questions.choice,
                  questions.explanation});
        // Both the answer sheet and the answer key are emptied before the regeneration.
        exec(db, QStringLiteral("DELETE FROM exam%1").arg(exam));
        exec(db, QStringLiteral("DELETE FROM exam%1%1").arg(exam));
        // The seed row is unconditional, so a count below 1 still yields ID 1. Texts cycle by (i -
        // 1) % count: with 3 texts, i = 4 uses k = 0. Marks: i = 4 sets correctanswer1 and
        // correctanswer3 (even), and i = 6 sets only correctanswer3.
        exec(db,
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                            " INSERT INTO exam%1%1 (ID, question, answer1, answer2, answer3, answer4,"
                            " correctanswer1, correctanswer2, correctanswer3, correctanswer4, explanation,"
                            " diagram1, question_type)"
                            " SELECT i, 'Question ' || i || ' of exam %1: ' || question,"
                            " 'Choice 1 of ' || i || answer1, 'Choice 2 of ' || i || answer2,"
                            " 'Choice 3 of ' || i || answer3, 'Choice 4 of ' || i || answer4,"
                            " i % 4 = 0, i % 4 = 1, i % 4 = 2 OR i % 2 = 0, i % 4 = 3,"
                            " 'Explanation of ' || i || ': ' || explanation,"
                            " CASE WHEN i % 7 = 0 THEN %2 END,"
                            " CASE WHEN i % 2 = 1 THEN 'single_answer' ELSE 'multiple_answer' END"
                            " FROM n CROSS JOIN texts WHERE texts.k = (i - 1) % (SELECT count(*) FROM texts)")
                 .arg(exam)
                 .arg(pictureCase),
             {questions.count});
        exec(db, QStringLiteral("DROP TABLE texts"));
        // The answer sheet mirrors the key row for row, with all four marks 0.
        exec(db, QStringLiteral("INSERT INTO exam%1 SELECT ID, question, answer1, answer2, answer3, answer4,"
                                " 0, 0, 0, 0, explanation, diagram1, question_type FROM exam%1%1")
                     .arg(exam));
        // The made questions take the exam's objectives in turn, as a bank with objectives has them all.
        if (db.tables().contains(QStringLiteral("question_objectives"))) {
            exec(db, QStringLiteral("DELETE FROM question_objectives WHERE exam = %1").arg(exam));
            exec(db, QStringLiteral("CREATE TEMP TABLE names AS SELECT row_number() OVER (ORDER BY objective) - 1 AS k,"
                                    " objective FROM exam_objectives WHERE exam = %1")
                         .arg(exam));
            // With 3 objectives numbered 0 to 2 in name order, ID 1 takes k = 1 and ID 3 takes k =
            // 0.
            exec(db, QStringLiteral("INSERT INTO question_objectives (exam, ID, objective) SELECT %1, ID, objective"
                                    " FROM exam%1%1 JOIN names ON names.k = ID % (SELECT count(*) FROM names)")
                         .arg(exam));
            exec(db, QStringLiteral("DROP TABLE names"));
        }
        // The draw is emptied so that no earlier selection refers to the replaced IDs.
        exec(db, QStringLiteral("DELETE FROM tblRandom"));
        exec(db, QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void makeBankFolder(const QString &sampleFolder, const QString &folder, int questions)
{
    QDir(folder).mkpath(QStringLiteral("."));
    const QDir sample(sampleFolder);
    QStringList pictures;
    for (const QString &name : sample.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QFile::copy(sample.filePath(name), QDir(folder).filePath(name));
        pictures.append(name);
    }
    const QString bankFile = QDir(folder).filePath(QStringLiteral("varnex09.mdb"));
    // QFile::copy does not overwrite, so an existing bank file in the target folder is fatal.
    if (!QFile::copy(sample.filePath(QStringLiteral("varnex09.mdb")), bankFile))
        qFatal("cannot copy the sample bank from %s", qPrintable(sampleFolder));
    // Zero or fewer questions leaves the copied sample bank as it was.
    if (questions <= 0)
        return;
    const BankQuestions generated{.count = questions, .pictures = pictures, .ownTexts = true};
    for (int exam = 1; exam <= 3; ++exam)
        makeQuestions(bankFile, exam, generated);
}

ChildRun runChild(const QString &program, const QStringList &arguments)
{
    // The argument bytes and argv are built before fork, so the child only calls execv and _exit.
    // The program path is used as given, with no PATH search.
    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        args.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Flushing first keeps buffered output from being written twice, once by each process.
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Exit status 127 marks a failed exec.
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    rusage usage{};
    // A failed fork or wait returns the default run, with exitCode -1 and zero figures.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    // A child ended by a signal also reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // On Linux ru_maxrss is in KiB.
    run.peakMiB = double(usage.ru_maxrss) / 1024;
    // Seconds and microseconds are summed separately: 1 s 600000 µs plus 0 s 500000 µs gives 1 +
    // 1.1 = 2.1 s.
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                     + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

} // namespace bench
