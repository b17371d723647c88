// Times a training room on a throwaway server (or the room at --url).
//   build/dev/bench/bench_room [--candidates N] [--spread SECONDS] [--url URL] [--report FILE]
//     N candidates (default 500), each in a thread of its own with its own
//     connection, join (take the sample bank) within SECONDS of each other
//     (default 5; 0: all at the same instant), store an attempt, and send it
//     within SECONDS of each other, as the program does; then the report runs
//     over their attempts (kept as html in FILE when given).
//   build/dev/bench/bench_room --bank QUESTIONS_PER_EXAM
//     publishing a bank of that size and a candidate's first join of it.

#include "BankTool.h"
#include "BenchSupport.h"
#include "RoomCommands.h"
#include "support/PgServer.h"

#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/exam/History.h"
#include "core/exam/Scoring.h"
#include "core/room/PgConnection.h"
#include "core/room/RoomAddress.h"
#include "core/room/RoomClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

namespace {

const QString kSampleBank = QStringLiteral(SAMPLE_BANK_DIR "/varnex09.mdb");
const QString kPassword = QStringLiteral("bench-password-1");

// Prints the reason on stderr and returns 1, so a caller can return it straight away as the
// program's exit status.
int failed(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

// Used in the --bank mode. Starts a throwaway server and builds a bank folder from the sample with
// perExam questions per exam. It then sets up the room with one candidate, alice, and times
// publishing and alice's first fetch separately. It returns 0, or 1 after printing the failure.
int publishAndJoin(int perExam)
{
    PgServer server;
    if (!server.problem().isEmpty() || !server.createDatabase(QStringLiteral("room")))
        return failed(server.problem());
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("bank"));
    bench::makeBankFolder(QStringLiteral(SAMPLE_BANK_DIR), folder, perExam);
    const QString bankFile = QDir(folder).filePath(QStringLiteral("varnex09.mdb"));
    QString text;
    QTextStream out(&text);
    const QString teacher = server.address(QStringLiteral("room"));
    if (banktool::roomInitCommand(teacher, out, out) != 0
        || banktool::roomAddCandidateCommand(teacher, QStringLiteral("alice"), {}, out, out) != 0)
        return failed(text);
    // Reads alice's password from the collected command output: the 16 characters that follow
    // "password: ".
    const QString password = text.mid(text.indexOf(QStringLiteral("password: ")) + 10, 16);

    QElapsedTimer timer;
    timer.start();
    if (banktool::roomPublishCommand(bankFile, teacher, out, out) != 0)
        return failed(text);
    const qint64 published = timer.elapsed();

    // The join time covers opening alice's connection and fetching the newest bank into the cache
    // folder. It is read before the result is checked.
    timer.restart();
    Result<std::unique_ptr<PgConnection>> alice =
        PgConnection::open(server.address(QStringLiteral("room"), QStringLiteral("alice"), password));
    if (!alice)
        return failed(alice.error());
    const Result<room::Fetched> fetched =
        room::fetchNewest(**alice, work.filePath(QStringLiteral("cache")), QStringLiteral("alice"));
    const qint64 joined = timer.elapsed();
    if (!fetched)
        return failed(fetched.error());
    std::printf("%d questions: publish (with the bank check) %lld ms, first join %lld ms\n", fetched->questions,
                published, joined);
    return 0;
}

// What one candidate's run took, or why it failed.
struct Run {
    // Covers the join's connect and fetch, and is set even when the join fails.
    double joinMs = 0;
    // Covers the send's connect and send. The report only uses it for runs without a fault.
    double sendMs = 0;
    bool joined = false;
    // The count returned by sendWaiting.
    int sent = 0;
    // The first error. Once it is set, the exam and the send are skipped.
    QString fault;
};

// An attempt at exam 1 of the cached bank: candidate `index` of `count` answers
// the better the higher the index, harder questions less often.
Result<void> takeExam(const QString &bankFile, const QString &login, int index, int count)
{
    // Reads exam 1's answer-key IDs in ascending order from the cached bank. A failed read is
    // returned as it is.
    Database bank(bankFile);
    QList<qint64> ids;
    const Result<void> read = bank.readOnly([&](QSqlDatabase &db) -> Result<void> {
        QSqlQuery query(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(bank::answerKeyTable(1)), db);
        while (query.next())
            ids.append(query.value(0).toLongLong());
        return {};
    });
    if (!read)
        return read;
    // Seeded with the index, so each candidate answers the same way on every bench run.
    std::mt19937 random{unsigned(index)};
    std::uniform_real_distribution<double> draw(0, 1);
    // Ability grows linearly from 0.35 for index 0 to 0.95 for index count-1. With count 1, max
    // keeps the divisor at 1 and ability stays at 0.35.
    const double ability = 0.35 + 0.6 * double(index) / double(std::max(1, count - 1));
    QSet<qint64> wrong;
    for (qint64 id : std::as_const(ids)) {
        // id*37%11 lies in 0..10, so difficulty lies in -0.2..0.2. For id 1: 37%11 = 4, giving
        // (4-5)*0.04 = -0.04, so the threshold becomes ability + 0.04. Index 0 then misses that
        // question with probability 0.61.
        const double difficulty = double(id * 37 % 11 - 5) * 0.04;
        if (draw(random) > ability - difficulty)
            wrong.insert(id);
    }
    const QDateTime now = QDateTime::currentDateTime();
    const int score = scoring::score(int(wrong.size()), int(ids.size()));
    const Attempt attempt{.exam = 1,
                          .candidate = login,
                          .started = now.addSecs(-3600),
                          .ended = now,
                          .secondsUsed = 3600,
                          .questions = int(ids.size()),
                          .wrong = int(wrong.size()),
                          .score = score,
                          .passed = scoring::passed(score, 700),
                          .damage = {},
                          .options = {}};
    // Stores the attempt with its questions and wrong set in the local bank. The later sendWaiting
    // call sends it from there.
    return history::recordAttempt(bank, attempt, ids, wrong);
}

// Joins, takes the exam, waits for the others, then sends, as the program
// does: a connection of its own for the join and another for the send.
void candidate(const QString &address, const QString &login, const QString &cache, int index, int count, int spreadMs,
               std::barrier<> &start, std::barrier<> &send, Run &run)
{
    // The seed count+index differs from takeExam's seed. Delays are drawn from 0 to spreadMs
    // inclusive, so a spread of 0 gives no delay at all.
    std::mt19937 random{unsigned(count + index)};
    std::uniform_int_distribution<int> delay(0, spreadMs);
    // Every thread waits here, so the delays count from one shared instant rather than from each
    // thread's creation.
    start.arrive_and_wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    QElapsedTimer timer;
    timer.start();
    {
        // The join connection lives only inside this block, so it is closed before the exam. The
        // send then opens a second one, as the program does.
        Result<std::unique_ptr<PgConnection>> server = room::connectToJoin(address, kPassword);
        // A failed connect becomes a failed fetch, so both cases record their fault the same way.
        const Result<room::Fetched> fetched =
            server ? room::fetchNewest(**server, cache, login) : Result<room::Fetched>(Failure{server.error()});
        if (!fetched)
            run.fault = fetched.error();
        run.joined = fetched.ok();
    }
    run.joinMs = double(timer.nsecsElapsed()) / 1e6;
    const QString bankFile = QDir(cache).filePath(QStringLiteral("varnex09.mdb"));
    // The exam is taken only when the join succeeded.
    if (run.fault.isEmpty())
        if (const Result<void> taken = takeExam(bankFile, login, index, count); !taken)
            run.fault = taken.error();
    // Every thread reaches this barrier, faults included, because it waits for all candidates. A
    // thread that returned earlier would leave the others waiting for good.
    send.arrive_and_wait();
    if (!run.fault.isEmpty())
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    timer.restart();
    Database bank(bankFile);
    Result<std::unique_ptr<PgConnection>> server = PgConnection::open(address, kPassword, 3);
    const Result<int> sent = server ? room::sendWaiting(**server, bank, login) : Result<int>(Failure{server.error()});
    run.sendMs = double(timer.nsecsElapsed()) / 1e6;
    if (sent)
        run.sent = *sent;
    else
        run.fault = sent.error();
}

// Nearest-rank percentile over a sorted copy: rank = ceil(share*n), at least 1. For 500 values at
// 0.95, rank 475 gives the 475th smallest. An empty list gives 0.
double percentile(QList<double> values, double share)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype rank = std::max<qsizetype>(1, qsizetype(std::ceil(share * double(values.size()))));
    return values[rank - 1];
}

QString figures(const QList<double> &values)
{
    return QStringLiteral("median %1 ms, 95th %2 ms, 99th %3 ms")
        .arg(percentile(values, 0.5), 0, 'f', 0)
        .arg(percentile(values, 0.95), 0, 'f', 0)
        .arg(percentile(values, 0.99), 0, 'f', 0);
}

// Opens a fresh connection for each call and returns the first cell of the result. When the
// connection or the query fails, it prints the error and returns -1.
qint64 count(const QString &teacher, const QString &sql)
{
    Result<std::unique_ptr<PgConnection>> server = PgConnection::open(teacher);
    const Result<PgRows> rows = server ? (*server)->exec(sql) : Result<PgRows>(Failure{server.error()});
    if (!rows)
        std::fprintf(stderr, "%s\n", qPrintable(rows.error()));
    return rows ? rows->number(0, 0) : -1;
}

// Uses the room at teacher, or starts a throwaway server when teacher is empty. It writes the
// shared password to a file, sets up the room and publishes the sample bank. It then adds the
// candidates, runs one thread per candidate alongside a connection watcher, prints the figures and
// times both report formats. It returns 1 if any candidate recorded a fault.
int roomAtOnce(int candidates, int spreadMs, QString teacher, const QString &reportFile)
{
    // PostgreSQL's default of 100 connections would refuse a class of 500 joining at once.
    std::unique_ptr<PgServer> server;
    if (teacher.isEmpty()) {
        // Allows 20 connections beyond the class, with at least 100; 500 candidates give 520.
        server =
            std::make_unique<PgServer>(QStringLiteral("-c max_connections=%1").arg(std::max(100, candidates + 20)));
        if (!server->problem().isEmpty() || !server->createDatabase(QStringLiteral("room")))
            return failed(server->problem());
        teacher = server->address(QStringLiteral("room"));
    }
    QTemporaryDir work;
    QString text;
    QTextStream out(&text);
    const QString passwordFile = work.filePath(QStringLiteral("password"));
    QFile password(passwordFile);
    if (!password.open(QIODevice::WriteOnly) || password.write(kPassword.toUtf8() + '\n') < 0)
        return failed(password.errorString());
    password.close();
    // The process id in the prefix keeps candidates from different runs on the same server apart.
    // It also lets the LIKE count below pick out this run's candidates.
    const QString prefix = QStringLiteral("bench%1_").arg(QCoreApplication::applicationPid());
    if (banktool::roomInitCommand(teacher, out, out) != 0
        || banktool::roomPublishCommand(kSampleBank, teacher, out, out))
        return failed(text);
    QElapsedTimer timer;
    timer.start();
    QStringList logins;
    for (int i = 0; i < candidates; ++i) {
        logins.append(prefix + QString::number(i));
        if (banktool::roomAddCandidateCommand(teacher, logins.last(), passwordFile, out, out) != 0)
            return failed(text);
    }
    std::printf("%d candidates made in %lld ms\n", candidates, timer.elapsed());
    std::fflush(stdout);

    const qint64 before = count(teacher, QStringLiteral("SELECT count(*) FROM corvantis.attempts"));
    std::atomic<bool> running{true};
    std::atomic<qint64> peak{0};
    // Polls pg_stat_activity every 20 ms on a connection of its own and keeps the highest count
    // seen for the room database. It stops when running turns false, or at once if its connection
    // fails. No other thread writes peak.
    std::thread watcher([&] {
        Result<std::unique_ptr<PgConnection>> watch = PgConnection::open(teacher);
        while (watch && running) {
            const Result<PgRows> rows = (*watch)->exec(
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"));
            if (rows)
                peak = std::max(peak.load(), rows->number(0, 0));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // One Run per candidate. Each thread gets a reference to its own element only.
    QList<Run> runs(candidates);
    std::barrier start(candidates);
    std::barrier send(candidates);
    std::vector<std::thread> threads;
    timer.restart();
    for (int i = 0; i < candidates; ++i) {
        // Each candidate connects to the teacher's address with its own login and gets a cache
        // folder of its own.
        threads.emplace_back(candidate, room::withLogin(teacher, logins[i]), logins[i],
                             work.filePath(QStringLiteral("cache%1").arg(i)), i, candidates, spreadMs, std::ref(start),
                             std::ref(send), std::ref(runs[i]));
    }
    for (std::thread &thread : threads)
        thread.join();
    // Wall time spans from the first thread's creation to the last join, so it includes the random
    // delays and the exams.
    const qint64 wall = timer.elapsed();
    running = false;
    watcher.join();

    QList<double> joins;
    QList<double> sends;
    int joined = 0;
    int sent = 0;
    QStringList faults;
    // Join times are kept for every candidate, send times only for those without a fault.
    for (const Run &run : std::as_const(runs)) {
        joins.append(run.joinMs);
        joined += run.joined ? 1 : 0;
        if (run.fault.isEmpty())
            sends.append(run.sendMs);
        else
            faults.append(run.fault);
        sent += run.sent;
    }
    // The increase in all attempts on the server since the count taken before the threads started.
    const qint64 stored = count(teacher, QStringLiteral("SELECT count(*) FROM corvantis.attempts")) - before;
    const qint64 theirs = count(
        teacher, QStringLiteral("SELECT count(*) FROM corvantis.attempts WHERE candidate LIKE '%1%%'").arg(prefix));
    std::printf(
        "%d candidates within %d ms of each other (%lld ms in all): %d joined, %d sent, %lld attempts stored on the "
        "server (%lld of these candidates), %lld faults\n",
        candidates, spreadMs, wall, joined, sent, stored, theirs, qsizetype(faults.size()));
    // Only the first three faults are printed.
    for (const QString &fault : faults.mid(0, 3))
        std::printf("  fault: %s\n", qPrintable(fault));
    std::printf("join (connect and take the sample bank): %s\n", qPrintable(figures(joins)));
    std::printf("send (connect and send one attempt): %s\n", qPrintable(figures(sends)));
    std::printf("server's peak connections to the room: %lld\n", peak.load());

    for (const QString &format : {QStringLiteral("text"), QStringLiteral("html")}) {
        // The html report goes to --report when that is given. Otherwise both reports are written
        // into the work folder, which is removed when the function returns.
        const QString file = format == QLatin1String("html") && !reportFile.isEmpty()
                                 ? reportFile
                                 : work.filePath(QStringLiteral("report.") + format);
        timer.restart();
        if (banktool::roomReportCommand(teacher, 0, format, false, file, out, out) != 0)
            return failed(text);
        std::printf("room report over them (%s): %lld ms\n", qPrintable(format), timer.elapsed());
    }
    // Candidates are removed only from a room given by --url. A throwaway server goes away with
    // its PgServer.
    if (!server)
        for (const QString &login : std::as_const(logins))
            banktool::roomRemoveCandidateCommand(teacher, login, out, out);
    return faults.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    // Returns the argument that follows name, or fallback when name is absent or is the last
    // argument.
    const auto value = [&](const QString &name, const QString &fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
    };
    if (arguments.contains(QStringLiteral("--bank")))
        return publishAndJoin(value(QStringLiteral("--bank"), QStringLiteral("33334")).toInt());
    return roomAtOnce(value(QStringLiteral("--candidates"), QStringLiteral("500")).toInt(),
                      int(value(QStringLiteral("--spread"), QStringLiteral("5")).toDouble() * 1000),
                      value(QStringLiteral("--url"), QString()), value(QStringLiteral("--report"), QString()));
}
