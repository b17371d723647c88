// Times a training room on a throwaway server: publishing a bank and a
// candidate's first join of it (the bank into the local cache).
//   build/dev/bench/bench_room [QUESTIONS_PER_EXAM]   (0: the sample bank; default 33,334, about 100,000 in all)

#include "BankTool.h"
#include "BenchSupport.h"
#include "RoomCommands.h"
#include "support/PgServer.h"

#include "core/room/PgConnection.h"
#include "core/room/RoomClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int perExam = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 33334;
    PgServer server;
    if (!server.problem().isEmpty() || !server.createDatabase(QStringLiteral("room"))) {
        std::fprintf(stderr, "%s\n", qPrintable(server.problem()));
        return 1;
    }
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("bank"));
    QString bankFile = QStringLiteral(SAMPLE_BANK_DIR "/varnex09.mdb");
    if (perExam > 0) {
        bench::makeBankFolder(QStringLiteral(SAMPLE_BANK_DIR), folder, perExam);
        bankFile = QDir(folder).filePath(QStringLiteral("varnex09.mdb"));
    }
    QString text;
    QTextStream out(&text);
    const QString teacher = server.address(QStringLiteral("room"));
    if (banktool::roomInitCommand(teacher, out, out) != 0
        || banktool::roomAddCandidateCommand(teacher, QStringLiteral("alice"), {}, out, out) != 0) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return 1;
    }
    const QString password = text.mid(text.indexOf(QStringLiteral("password: ")) + 10, 16);

    QElapsedTimer timer;
    timer.start();
    if (banktool::roomPublishCommand(bankFile, teacher, out, out) != 0) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return 1;
    }
    const qint64 published = timer.elapsed();

    timer.restart();
    Result<std::unique_ptr<PgConnection>> alice =
        PgConnection::open(server.address(QStringLiteral("room"), QStringLiteral("alice"), password));
    if (!alice) {
        std::fprintf(stderr, "%s\n", qPrintable(alice.error()));
        return 1;
    }
    const Result<room::Fetched> fetched =
        room::fetchNewest(**alice, work.filePath(QStringLiteral("cache")), QStringLiteral("alice"));
    const qint64 joined = timer.elapsed();
    if (!fetched) {
        std::fprintf(stderr, "%s\n", qPrintable(fetched.error()));
        return 1;
    }
    std::printf("%d questions: publish (with the bank check) %lld ms, first join %lld ms\n", fetched->questions,
                published, joined);
    return 0;
}
