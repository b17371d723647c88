#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

// The rows a statement gave back, read as texts (bytea as its bytes).
class PgRows
{
public:
    explicit PgRows(pg_result *result);
    ~PgRows();
    PgRows(PgRows &&other) noexcept;
    PgRows &operator=(PgRows &&other) noexcept;
    PgRows(const PgRows &) = delete;
    PgRows &operator=(const PgRows &) = delete;

    int count() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    qint64 number(int row, int column) const;
    // A bytea column, sent as hex text by the server.
    QByteArray bytes(int row, int column) const;
    // How many rows an INSERT, UPDATE or DELETE touched.
    qint64 affected() const;

private:
    pg_result *m_result = nullptr;
};

// One connection to a PostgreSQL server through libpq. The connection is
// given as libpq takes it (a URI or key=value words), so the user's password
// file, TLS settings and service file are honoured as libpq honours them.
// Every value goes to the server as a parameter, never inside the SQL text.
class PgConnection
{
public:
    // How long a connection attempt may take when the address says nothing.
    static constexpr int kConnectSeconds = 10;

    // Connects; a password given here is used in place of one from the
    // password file and is kept nowhere. A dead server or network is given
    // up on after timeoutSeconds, and a connection that stops answering is
    // dropped within about that time too.
    // Why a connection failed: the server was not reached, or it refused the
    // login (a wrong password, a login that does not exist or was removed).
    enum class Refusal { Unreachable, Login };
    static Result<std::unique_ptr<PgConnection>> open(const QString &address, const QString &password = {},
                                                      int timeoutSeconds = kConnectSeconds, Refusal *refusal = nullptr);
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // Runs one statement; a QByteArray value goes as binary (bytea), a null
    // QVariant as NULL, anything else as its text.
    Result<PgRows> exec(const QString &sql, const QVariantList &values = {});
    // Runs work inside BEGIN ... COMMIT; any failure rolls everything back.
    Result<void> inTransaction(const std::function<Result<void>()> &work);

    // "name" quoted as an SQL identifier, for the statements that take no parameters (roles).
    QString identifier(const QString &name) const;
    // A value quoted as an SQL literal, for the same statements.
    QString literal(const QString &value) const;
    // The password as the server stores it (a SCRAM verifier), so that the
    // clear text never travels to the server nor lands in its log.
    Result<QString> encryptedPassword(const QString &user, const QString &password) const;

    QString user() const;
    QString database() const;

private:
    explicit PgConnection(pg_conn *connection);
    Failure failure(const QString &what) const;

    pg_conn *m_connection = nullptr;
};
