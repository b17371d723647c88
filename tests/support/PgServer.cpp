/*
 * Runs a private PostgreSQL cluster for tests. The constructor finds the server programs, makes a
 * cluster with initdb in a temporary folder, replaces its client-authentication file and starts
 * the server; the destructor stops it before the folder is removed. Every external program goes
 * through run(), which records why it failed in m_problem and, under root, runs it as the postgres
 * user. Tests may also call stop() and start() in between, and createDatabase() connects through
 * the URI that address() builds.
 */
#include "PgServer.h"

#include "core/room/PgConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <unistd.h>

namespace {

// pg_config names the server's programs when the server package matches the
// client library; else Debian keeps them under /usr/lib/postgresql/VERSION/bin.
QString serverPrograms()
{
    QProcess config;
    config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    // pg_config gets 5 seconds, and its directory is used only when it holds initdb.
    if (config.waitForFinished(5000)) {
        const QString bin = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Version folders are tried newest first by numeric value, for example 16 before 15; a name
    // that is not a whole number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &version : std::as_const(versions)) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version);
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    // An empty result makes the constructor report the missing programs.
    return {};
}

} // namespace

PgServer::PgServer(const QString &settings)
    : m_dir(QDir::tempPath() + QStringLiteral("/pg-XXXXXX"))
    , m_bin(serverPrograms())
    , m_settings(settings)
    , m_asPostgres(geteuid() == 0)
{
    // Each step returns early with m_problem set (run() sets it itself), so problem() names the
    // first step that failed.
    if (m_bin.isEmpty()) {
        m_problem = QStringLiteral("The PostgreSQL server programs (initdb, pg_ctl) are not installed: "
                                   "run scripts/install-deps.sh (package postgresql).");
        return;
    }
    if (!m_dir.isValid()) {
        m_problem = QStringLiteral("No temporary folder for the server: %1").arg(m_dir.errorString());
        return;
    }
    // Under root the folder must belong to postgres, because initdb then runs as that user and
    // writes inside it.
    if (m_asPostgres && !run(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres"), m_dir.path()}))
        return;
    // -U makes teacher the bootstrap superuser; the trust setting is then replaced by the
    // pg_hba.conf written below.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-U"),
              QStringLiteral("teacher"), QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
              QStringLiteral("UTF8"), QStringLiteral("--no-sync")}))
        return;
    // The teacher as on a server's own machine; everyone else with a password.
    QFile hba(m_dir.filePath(QStringLiteral("data/pg_hba.conf")));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || hba.write("local all teacher trust\nlocal all all scram-sha-256\n") < 0) {
        m_problem = QStringLiteral("pg_hba.conf cannot be written: %1").arg(hba.errorString());
        return;
    }
    hba.close();
    // A failed start leaves its reason in problem().
    start();
}

PgServer::~PgServer()
{
    // Stops the server while the folder still exists; m_dir is removed only after this body has
    // run.
    stop();
}

bool PgServer::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Merged channels let the failure message carry both the program's output and its errors.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // chown is left out because changing the owner needs root.
    if (m_asPostgres && program != QLatin1String("chown"))
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program}
                          + arguments);
    else
        process.start(program, arguments);
    // A run counts as failed if it does not finish within 60 seconds, if it crashes, or if it
    // exits with any nonzero code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_problem = QStringLiteral("%1 failed: %2%3")
                        .arg(program, process.errorString(), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool PgServer::start()
{
    if (m_bin.isEmpty() || !m_dir.isValid())
        return false;
    // -k puts the socket in the temporary folder, and an empty listen_addresses opens no TCP port.
    // -w waits until the server accepts connections, and m_settings is appended as given.
    return run(m_bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-o"),
                QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off %2").arg(m_dir.path(), m_settings),
                QStringLiteral("start")});
}

bool PgServer::stop()
{
    // Without postmaster.pid no server is running, so there is nothing to stop and the call counts
    // as a success.
    if (m_bin.isEmpty() || !m_dir.isValid() || !QFile::exists(m_dir.filePath(QStringLiteral("data/postmaster.pid"))))
        return true;
    return run(m_bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
}

QString PgServer::address(const QString &database, const QString &login, const QString &password) const
{
    QString address = QStringLiteral("postgresql://%1%2@/%3?host=%4")
                          .arg(QString::fromUtf8(QUrl::toPercentEncoding(login)),
                               password.isEmpty() ? QString() : QLatin1Char(':') + QUrl::toPercentEncoding(password),
                               database, QString::fromUtf8(QUrl::toPercentEncoding(m_dir.path())));
    return address;
}

bool PgServer::createDatabase(const QString &name)
{
    // Connects to the postgres database as teacher, who needs no password, because CREATE DATABASE
    // has to run from another database.
    Result<std::unique_ptr<PgConnection>> server = PgConnection::open(address(QStringLiteral("postgres")));
    if (!server) {
        m_problem = server.error();
        return false;
    }
    // The name goes through the connection's identifier() before it is put into the statement.
    const Result<PgRows> made = (*server)->exec(QStringLiteral("CREATE DATABASE %1").arg((*server)->identifier(name)));
    if (!made)
        m_problem = made.error();
    return made.ok();
}
