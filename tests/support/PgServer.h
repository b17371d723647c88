#pragma once

#include <QString>
#include <QTemporaryDir>

// A throwaway PostgreSQL server for the tests of a training room: a cluster
// made with initdb in a temporary folder, reached only through a Unix socket
// in that folder (no TCP port), stopped and removed at the end. The bootstrap
// superuser "teacher" logs in without a password; every other login needs
// its password (SCRAM), as on a real server. Run as root, the server runs as
// the system user postgres, since it refuses to run as root.
class PgServer
{
public:
    // settings: more server settings ("-c name=value" words), e.g. a larger max_connections.
    explicit PgServer(const QString &settings = {});
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // Why the server could not be made or started; empty when it runs.
    QString problem() const { return m_problem; }

    // A libpq URI for the database as the login (password optional).
    QString address(const QString &database, const QString &login = QStringLiteral("teacher"),
                    const QString &password = {}) const;
    // Makes an empty database; false after setting problem().
    bool createDatabase(const QString &name);

    bool stop();
    bool start();

private:
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_problem;
    QString m_settings;
    bool m_asPostgres = false;
};
