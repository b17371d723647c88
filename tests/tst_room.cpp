#include "BankTool.h"
#include "RoomCommands.h"
#include "support/BankFixture.h"
#include "support/BankToolRun.h"
#include "support/PgServer.h"

#include "core/db/Database.h"
#include "core/db/Statements.h"
#include "core/exam/History.h"
#include "core/room/PgConnection.h"
#include "core/room/RoomAddress.h"
#include "core/room/RoomClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kSampleBank = QStringLiteral(CORVANTIS_SAMPLE_BANK);

} // namespace

// The training room against a real PostgreSQL server, started once for this executable.
class TestRoom : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PgServer> m_server;
    QString m_teacher;
    QString m_alicePassword;
    QString m_bobPassword;

    QString candidate(const QString &login) const
    {
        return m_server->address(QStringLiteral("room"), login,
                                 login == QLatin1String("alice") ? m_alicePassword : m_bobPassword);
    }
    std::unique_ptr<PgConnection> connect(const QString &address)
    {
        Result<std::unique_ptr<PgConnection>> server = PgConnection::open(address);
        if (!server)
            qWarning("%s", qPrintable(server.error()));
        return server ? std::move(*server) : nullptr;
    }
    QString addCandidate(const QString &login)
    {
        const RunResult added = runTool({"room", "add-candidate", m_teacher, login});
        const qsizetype at = added.out.indexOf(QStringLiteral("password: "));
        return at < 0 ? QString() : added.out.mid(at + 10, 16);
    }
    qint64 teacherCount(const QString &sql)
    {
        auto teacher = connect(m_teacher);
        const Result<PgRows> rows = teacher->exec(sql);
        return rows ? rows->number(0, 0) : -1;
    }
    // An attempt stored in a cached bank as the score sheet stores it.
    void storeAttempt(Database &bank, int score, const ExamOptions &options = {})
    {
        const Attempt attempt{.exam = 1,
                              .candidate = QStringLiteral("Alice A."),
                              .started = QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
                              .ended = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                              .secondsUsed = 3600,
                              .questions = 2,
                              .wrong = 1,
                              .score = score,
                              .passed = false,
                              .damage = {},
                              .options = options};
        QVERIFY2(history::recordAttempt(bank, attempt, {1001, 1002}, {1002}).ok(), "attempt stored");
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PgServer>();
        QVERIFY2(m_server->problem().isEmpty(), qPrintable(m_server->problem()));
        QVERIFY2(m_server->createDatabase(QStringLiteral("room")), qPrintable(m_server->problem()));
        m_teacher = m_server->address(QStringLiteral("room"));
        QVERIFY2(QFile::exists(kSampleBank), qPrintable(kSampleBank));
    }

    void initTwiceMakesTheRoomOnce()
    {
        const RunResult first = runTool({"room", "init", m_teacher});
        QCOMPARE(first.code, 0);
        QVERIFY2(first.out.contains(QStringLiteral("room_candidates")), qPrintable(first.out));
        const RunResult second = runTool({"room", "init", m_teacher});
        QCOMPARE(second.code, 0);
        QVERIFY2(second.out.contains(QStringLiteral("exists already; nothing was changed")), qPrintable(second.out));
        QCOMPARE(teacherCount(QStringLiteral("SELECT count(*) FROM corvantis.room")), 1);

        m_alicePassword = addCandidate(QStringLiteral("alice"));
        m_bobPassword = addCandidate(QStringLiteral("bob"));
        QCOMPARE(m_alicePassword.size(), 16);
        const RunResult list = runTool({"room", "candidates", m_teacher});
        QVERIFY2(list.out.contains(QStringLiteral("alice\nbob\n2 candidates")), qPrintable(list.out));
        QCOMPARE(runTool({"room", "add-candidate", m_teacher, "alice"}).code, 1);
    }

    void publishGivesCandidatesTheNewestVersion()
    {
        const RunResult first = runTool({"room", "publish", kSampleBank, m_teacher});
        QCOMPARE(first.code, 0);
        QVERIFY2(first.out.contains(QStringLiteral("as version 1:")), qPrintable(first.out));
        const RunResult second = runTool({"room", "publish", kSampleBank, m_teacher});
        QVERIFY2(second.out.contains(QStringLiteral("as version 2:")), qPrintable(second.out));

        QTemporaryDir cache;
        auto alice = connect(candidate(QStringLiteral("alice")));
        QVERIFY(alice);
        QElapsedTimer timer;
        timer.start();
        const Result<room::Fetched> fetched = room::fetchNewest(*alice, cache.path(), QStringLiteral("alice"));
        QVERIFY2(fetched.ok(), qPrintable(fetched.error()));
        qInfo("first join of the sample bank: %lld ms", timer.elapsed());
        QCOMPARE(fetched->version, 2);
        QVERIFY(fetched->changed);
        // The cache is an ordinary bank: the bank tool's check passes it, pictures and all.
        QString problems;
        QTextStream report(&problems);
        QCOMPARE(banktool::checkCommand(QDir(cache.path()).filePath(QStringLiteral("varnex09.mdb")), report, report),
                 0);
        QVERIFY2(problems.contains(QStringLiteral("OK: %1 questions").arg(fetched->questions)), qPrintable(problems));
        const Result<room::Fetched> again = room::fetchNewest(*alice, cache.path(), QStringLiteral("alice"));
        QVERIFY(again.ok() && !again->changed && again->version == 2);
    }

    // A join on a cache that holds the newest version, or that keeps an older
    // one for an unfinished exam, fetches nothing; another login on it is
    // recorded for its attempts all the same.
    void aCacheKeptAsItIsTakesTheNewLogin()
    {
        QTemporaryDir cache;
        auto alice = connect(candidate(QStringLiteral("alice")));
        QVERIFY(room::fetchNewest(*alice, cache.path(), QStringLiteral("alice")).ok());
        Database bank(QDir(cache.path()).filePath(QStringLiteral("varnex09.mdb")));
        const auto login = [&] {
            QString recorded;
            (void)bank.readOnly([&](QSqlDatabase &db) -> Result<void> {
                QSqlQuery row(statements::roomCacheQuery(), db);
                if (row.next())
                    recorded = row.value(1).toString();
                return {};
            });
            return recorded;
        };

        auto bob = connect(candidate(QStringLiteral("bob")));
        const Result<room::Fetched> current = room::fetchNewest(*bob, cache.path(), QStringLiteral("bob"));
        QVERIFY2(current.ok(), qPrintable(current.error()));
        QVERIFY(!current->changed);
        QCOMPARE(login(), QStringLiteral("bob"));

        QVERIFY(bank.exec(QStringLiteral("UPDATE room_cache SET version = 1")).ok());
        QVERIFY(bank.exec(QStringLiteral("INSERT INTO exam_progress (exam, candidate) VALUES (1, 'Alice A.')")).ok());
        const Result<room::Fetched> kept = room::fetchNewest(*alice, cache.path(), QStringLiteral("alice"));
        QVERIFY2(kept.ok(), qPrintable(kept.error()));
        QVERIFY(kept->keptForUnfinished && !kept->changed);
        QCOMPARE(login(), QStringLiteral("alice"));
    }

    void aDatabaseWithoutARoomIsToldApart()
    {
        QTemporaryDir cache;
        auto alice = connect(m_server->address(QStringLiteral("postgres"), QStringLiteral("alice"), m_alicePassword));
        QVERIFY(alice);
        const Result<room::Fetched> fetched = room::fetchNewest(*alice, cache.path(), QStringLiteral("alice"));
        QVERIFY(!fetched.ok());
        QCOMPARE(fetched.error(), QStringLiteral("The database postgres holds no training room."));
    }

    // A server that takes the connection but never answers is tried again,
    // allowed longer, then given up on saying so; a folder with no server in it
    // is given up on at once.
    void aJoinTriesAgainOnlyWhileTheServerIsBusy()
    {
        QTemporaryDir silent;
        const QByteArray socketPath = QFile::encodeName(silent.filePath(QStringLiteral(".s.PGSQL.5432")));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, socketPath.constData(), sizeof(where.sun_path) - 1);
        QVERIFY(::bind(listener, reinterpret_cast<const sockaddr *>(&where), sizeof(where)) == 0);
        QVERIFY(::listen(listener, 8) == 0);
        const auto address = [](const QString &folder) {
            return QStringLiteral("postgresql://alice@/room?host=%1")
                .arg(QString::fromUtf8(QUrl::toPercentEncoding(folder)));
        };

        QElapsedTimer timer;
        timer.start();
        PgConnection::Refusal refusal = PgConnection::Refusal::Login;
        const Result<std::unique_ptr<PgConnection>> busy =
            room::connectToJoin(address(silent.path()), QStringLiteral("pw"), 2, 2, &refusal);
        const qint64 busyMs = timer.elapsed();
        ::close(listener);
        QVERIFY(!busy.ok());
        QCOMPARE(refusal, PgConnection::Refusal::Unreachable);
        QVERIFY2(busy.error().contains(QStringLiteral("timeout expired"))
                     && busy.error().contains(QStringLiteral("(tried 2 times in ")),
                 qPrintable(busy.error()));
        QVERIFY2(busyMs >= 8000, qPrintable(QString::number(busyMs))); // 2 seconds, then 6

        QTemporaryDir empty;
        timer.restart();
        const Result<std::unique_ptr<PgConnection>> away =
            room::connectToJoin(address(empty.path()), QStringLiteral("pw"), 2, 2);
        QVERIFY(!away.ok());
        QVERIFY2(!away.error().contains(QStringLiteral("tried")), qPrintable(away.error()));
        QVERIFY(timer.elapsed() < 2000);
    }

    void publishRefusesABankThatFailsTheCheck()
    {
        BankFixture broken; // empty exams fail the check
        broken.closeConnection();
        const RunResult published = runTool({"room", "publish", broken.bankPath(), m_teacher});
        QCOMPARE(published.code, 1);
        QVERIFY2(published.err.contains(QStringLiteral("fails the bank check; nothing was published")),
                 qPrintable(published.err));
        QCOMPARE(teacherCount(QStringLiteral("SELECT max(version) FROM corvantis.bank_versions")), 2);
    }

    void attemptIsStoredOnceEvenWhenSentAgain()
    {
        QTemporaryDir cache;
        auto alice = connect(candidate(QStringLiteral("alice")));
        QVERIFY(room::fetchNewest(*alice, cache.path(), QStringLiteral("alice")).ok());
        Database bank(QDir(cache.path()).filePath(QStringLiteral("varnex09.mdb")));
        storeAttempt(bank, 500);
        QCOMPARE(*room::waitingCount(bank), 1);
        // A lost reply: the outbox row outlives the send, which then runs again.
        QVERIFY(bank.exec(QStringLiteral("CREATE TABLE kept AS SELECT * FROM room_outbox")).ok());
        const Result<int> sent = room::sendWaiting(*alice, bank, QStringLiteral("alice"));
        QVERIFY2(sent.ok() && *sent == 1, qPrintable(sent.error()));
        QCOMPARE(*room::waitingCount(bank), 0);
        QVERIFY(bank.exec(QStringLiteral("INSERT INTO room_outbox SELECT * FROM kept")).ok());
        QVERIFY(room::sendWaiting(*alice, bank, QStringLiteral("alice")).ok());
        QCOMPARE(*room::waitingCount(bank), 0);
        QCOMPARE(teacherCount(QStringLiteral("SELECT count(*) FROM corvantis.attempts WHERE score = 500")), 1);
        QCOMPARE(teacherCount(QStringLiteral("SELECT count(*) FROM corvantis.attempt_answers a JOIN "
                                             "corvantis.attempts t ON t.id = a.attempt WHERE t.score = 500")),
                 2);
        const RunResult results = runTool({"room", "results", m_teacher, "--format", "csv"});
        QVERIFY2(results.out.contains(QStringLiteral("alice,1,2,2026-03-02 09:00:00,2026-03-02 10:00:00,500,fail,"
                                                     "01:00:00")),
                 qPrintable(results.out));
    }

    // A study-mode attempt arrives marked as practice, with how it was taken.
    void practiceArrivesMarkedWithItsOptions()
    {
        QTemporaryDir cache;
        auto alice = connect(candidate(QStringLiteral("alice")));
        QVERIFY(room::fetchNewest(*alice, cache.path(), QStringLiteral("alice")).ok());
        Database bank(QDir(cache.path()).filePath(QStringLiteral("varnex09.mdb")));
        storeAttempt(bank, 501, {.questions = 20, .minutes = 30, .studyMode = true});
        QVERIFY(room::sendWaiting(*alice, bank, QStringLiteral("alice")).ok());
        QCOMPARE(teacherCount(QStringLiteral("SELECT count(*) FROM corvantis.attempts WHERE score = 501 AND practice "
                                             "AND options = '20 questions, 30 minutes, study mode'")),
                 1);
        QCOMPARE(teacherCount(QStringLiteral("SELECT count(*) FROM corvantis.attempts WHERE score = 500 AND NOT "
                                             "practice AND options = ''")),
                 1);
        const RunResult results = runTool({"room", "results", m_teacher, "--format", "csv"});
        QVERIFY2(results.out.contains(QStringLiteral(",501,fail,01:00:00,\"20 questions, 30 minutes, study mode\"")),
                 qPrintable(results.out));
    }

    // The teacher's report over the attempts sent so far: alice's exam, not her practice.
    void reportCountsExamsNotPractice()
    {
        const RunResult csv = runTool({"room", "report", m_teacher, "--format", "csv", "--exam", "1"});
        QCOMPARE(csv.code, 0);
        QVERIFY2(csv.out.contains(QStringLiteral("alice,1,1,500,500,500,fail\n")), qPrintable(csv.out));
        QVERIFY2(csv.out.contains(QStringLiteral("1,1,500.0,500.0,,0.00,2,\n")), qPrintable(csv.out));
        QVERIFY2(csv.out.contains(QStringLiteral("1,1002,1,0,0.00,,too few attempts (under 5)\n")),
                 qPrintable(csv.out));

        QTemporaryDir folder;
        const QString page = folder.filePath(QStringLiteral("report.html"));
        const RunResult html = runTool({"room", "report", m_teacher, "--format", "html", "-o", page});
        QCOMPARE(html.code, 0);
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        QVERIFY(written.startsWith(QStringLiteral("<!DOCTYPE html>")));
        QVERIFY(written.contains(QStringLiteral("<td>alice</td>")));
        QCOMPARE(runTool({"room", "report", m_teacher, "--exam", "4"}).code, 1);
        QCOMPARE(runTool({"room", "report", m_teacher, "--format", "pdf"}).code, 1);
    }

    // Each thing a candidate may not do, refused by the server itself.
    void serverRefusesWhatACandidateMayNotDo_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal");
        const QString denied = QStringLiteral("permission denied");
        QTest::newRow("change the bank") << "alice"
                                         << "UPDATE corvantis.questions SET question = 'x'" << denied;
        QTest::newRow("add to the bank") << "alice"
                                         << "INSERT INTO corvantis.bank_versions VALUES (9, now(), 'x', 0, 0)"
                                         << denied;
        QTest::newRow("delete a version") << "alice"
                                          << "DELETE FROM corvantis.pictures" << denied;
        QTest::newRow("change own attempt") << "alice"
                                            << "UPDATE corvantis.attempts SET score = 1000" << denied;
        QTest::newRow("delete own attempt") << "alice"
                                            << "DELETE FROM corvantis.attempts" << denied;
        QTest::newRow("change own answers") << "alice"
                                            << "UPDATE corvantis.attempt_answers SET correct = true" << denied;
        QTest::newRow("add as someone else")
            << "bob"
            << "INSERT INTO corvantis.attempts (id, candidate, bank_version, exam, started, ended, seconds_used, "
               "questions, wrong, score, passed) VALUES (gen_random_uuid(), 'alice', 2, 1, now(), now(), 1, 1, 0, "
               "1000, true)"
            << "row-level security";
        QTest::newRow("add answers to a stored attempt")
            << "alice"
            << "INSERT INTO corvantis.attempt_answers SELECT id, 99, 1, true FROM corvantis.attempts"
            << "row-level security";
        QTest::newRow("set the time received")
            << "alice"
            << "INSERT INTO corvantis.attempts (id, bank_version, exam, started, ended, seconds_used, questions, "
               "wrong, score, passed, received) VALUES (gen_random_uuid(), 2, 1, now(), now(), 1, 1, 0, 1, true, now())"
            << denied;
        QTest::newRow("make a table") << "bob"
                                      << "CREATE TABLE corvantis.mine (x int)" << denied;
    }

    void serverRefusesWhatACandidateMayNotDo()
    {
        QFETCH(QString, login);
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        auto server = connect(candidate(login));
        QVERIFY(server);
        const Result<PgRows> done = server->exec(sql);
        QVERIFY(!done.ok());
        QVERIFY2(done.error().contains(refusal), qPrintable(done.error()));
        QCOMPARE(teacherCount(QStringLiteral("SELECT count(*) FROM corvantis.attempts WHERE score = 500")), 1);
    }

    void candidateReadsOnlyOwnAttempts()
    {
        auto bob = connect(candidate(QStringLiteral("bob")));
        auto alice = connect(candidate(QStringLiteral("alice")));
        for (const QString &table : {QStringLiteral("attempts"), QStringLiteral("attempt_answers")}) {
            const QString sql = QStringLiteral("SELECT count(*) FROM corvantis.%1").arg(table);
            QCOMPARE(bob->exec(sql)->number(0, 0), 0);
            QVERIFY(alice->exec(sql)->number(0, 0) > 0);
        }
        QCOMPARE(bob->exec(QStringLiteral("SELECT count(*) FROM corvantis.questions WHERE version = 2"))->number(0, 0),
                 teacherCount(QStringLiteral("SELECT count(*) FROM corvantis.questions WHERE version = 2")));
    }

    void wrongPasswordAndRemovedLoginAreRefusedLogins()
    {
        PgConnection::Refusal refusal = PgConnection::Refusal::Unreachable;
        Result<std::unique_ptr<PgConnection>> wrong = PgConnection::open(
            m_server->address(QStringLiteral("room"), QStringLiteral("alice"), QStringLiteral("guess")), {},
            PgConnection::kConnectSeconds, &refusal);
        QVERIFY(!wrong.ok());
        QCOMPARE(refusal, PgConnection::Refusal::Login);
        QVERIFY2(wrong.error().contains(QStringLiteral("refused the login")), qPrintable(wrong.error()));

        const QString carol = addCandidate(QStringLiteral("carol"));
        QVERIFY(PgConnection::open(m_server->address(QStringLiteral("room"), QStringLiteral("carol"), carol)).ok());
        QCOMPARE(runTool({"room", "remove-candidate", m_teacher, "carol"}).code, 0);
        QCOMPARE(runTool({"room", "remove-candidate", m_teacher, "teacher"}).code, 1); // no candidate: left alone
        refusal = PgConnection::Refusal::Unreachable;
        QVERIFY(!PgConnection::open(m_server->address(QStringLiteral("room"), QStringLiteral("carol"), carol), {},
                                    PgConnection::kConnectSeconds, &refusal)
                     .ok());
        QCOMPARE(refusal, PgConnection::Refusal::Login);
    }

    void roomOfANewerProgramIsRefused()
    {
        auto teacher = connect(m_teacher);
        QVERIFY(teacher->exec(QStringLiteral("UPDATE corvantis.room SET schema_version = 2")).ok());
        QTemporaryDir cache;
        auto alice = connect(candidate(QStringLiteral("alice")));
        const Result<room::Fetched> fetched = room::fetchNewest(*alice, cache.path(), QStringLiteral("alice"));
        QVERIFY(teacher->exec(QStringLiteral("UPDATE corvantis.room SET schema_version = 1")).ok());
        QVERIFY(!fetched.ok());
        QVERIFY2(fetched.error().contains(QStringLiteral("newer Corvantis (room version 2")),
                 qPrintable(fetched.error()));
        QCOMPARE(room::cachedVersion(cache.path()), 0);
    }

    void addressKeepsNoPassword_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("kept");
        QTest::newRow("in the URI") << "postgresql://alice:secret@host/room"
                                    << "postgresql://alice@host/room";
        QTest::newRow("as a parameter") << "postgresql://alice@host/room?password=secret&sslmode=require"
                                        << "postgresql://alice@host/room?sslmode=require";
        QTest::newRow("key and value") << "host=h password='se cret' dbname=room"
                                       << "host=h dbname=room";
        QTest::newRow("none") << "postgresql://alice@host/room"
                              << "postgresql://alice@host/room";
        QTest::newRow("a socket folder as the host") << "postgresql://alice:secret@%2Ftmp%2Fsock/room"
                                                     << "postgresql://alice@%2Ftmp%2Fsock/room";
        QTest::newRow("several hosts") << "postgresql://a:pw@h1:5432,[::1]:5433/room?password=x&sslmode=require"
                                       << "postgresql://a@h1:5432,[::1]:5433/room?sslmode=require";
    }

    void addressKeepsNoPassword()
    {
        QFETCH(QString, address);
        QFETCH(QString, kept);
        QCOMPARE(room::withoutPassword(address), kept);
    }

    // The login typed in the dialog goes into the address, whose hosts stay as written.
    void loginGoesIntoTheAddress()
    {
        const QString address =
            room::withLogin(QStringLiteral("postgresql://old@%2Ftmp%2Fsock:5433/room?sslmode=disable"),
                            QStringLiteral("Bob O'Neil@home"));
        QCOMPARE(address, QStringLiteral("postgresql://Bob%20O%27Neil%40home@%2Ftmp%2Fsock:5433/room?sslmode=disable"));
        QCOMPARE(room::loginOf(address), QStringLiteral("Bob O'Neil@home"));
        QCOMPARE(room::describe(address), QStringLiteral("room on this computer"));
        QCOMPARE(room::loginOf(room::withLogin(QStringLiteral("host=/tmp/sock dbname=room"), QStringLiteral("it's"))),
                 QStringLiteral("it's"));
    }

    // Last: it stops the server, and starts it again.
    void resultsWaitWhileTheServerIsAwayAndAreSentOnceItIsBack()
    {
        QTemporaryDir cache;
        {
            auto alice = connect(candidate(QStringLiteral("alice")));
            QVERIFY(room::fetchNewest(*alice, cache.path(), QStringLiteral("alice")).ok());
        }
        QVERIFY2(m_server->stop(), qPrintable(m_server->problem()));
        QElapsedTimer timer;
        timer.start();
        PgConnection::Refusal refusal = PgConnection::Refusal::Login;
        const Result<std::unique_ptr<PgConnection>> away =
            PgConnection::open(candidate(QStringLiteral("alice")), {}, 3, &refusal);
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(!away.ok());
        QCOMPARE(refusal, PgConnection::Refusal::Unreachable);
        QVERIFY2(away.error().contains(QStringLiteral("cannot be reached")), qPrintable(away.error()));

        // The cached bank still serves, and the attempt waits in its outbox.
        QCOMPARE(room::cachedVersion(cache.path()), 2);
        Database bank(QDir(cache.path()).filePath(QStringLiteral("varnex09.mdb")));
        QVERIFY(bank.open().ok());
        storeAttempt(bank, 700);
        QCOMPARE(*room::waitingCount(bank), 1);

        QVERIFY2(m_server->start(), qPrintable(m_server->problem()));
        auto alice = connect(candidate(QStringLiteral("alice")));
        QVERIFY(alice);
        QCOMPARE(*room::sendWaiting(*alice, bank, QStringLiteral("alice")), 1);
        QCOMPARE(*room::sendWaiting(*alice, bank, QStringLiteral("alice")), 0);
        QCOMPARE(teacherCount(QStringLiteral("SELECT count(*) FROM corvantis.attempts WHERE score = 700")), 1);
    }

    void cleanupTestCase() { m_server.reset(); }
};

QTEST_GUILESS_MAIN(TestRoom)
#include "tst_room.moc"
