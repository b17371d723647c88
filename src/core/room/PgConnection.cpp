/*
 * Wraps libpq. open builds the connection parameters, checks the status and sorts failures into
 * unreachable servers and refused logins. exec sends a statement with its values as separate
 * parameters and hands the result to a PgRows, which owns it and frees it with PQclear.
 * inTransaction runs work between BEGIN and COMMIT or ROLLBACK. Every error text is flattened to
 * one line, and failures after connecting say whether the connection itself dropped.
 */
#include "core/room/PgConnection.h"

#include <libpq-fe.h>

#include <utility>
#include <vector>

PgRows::PgRows(pg_result *result)
    : m_result(result)
{
}

PgRows::~PgRows()
{
    PQclear(m_result);
}

PgRows::PgRows(PgRows &&other) noexcept
    : m_result(std::exchange(other.m_result, nullptr))
{
}

PgRows &PgRows::operator=(PgRows &&other) noexcept
{
    // Swapping hands this object's old result to other, whose destructor clears it.
    std::swap(m_result, other.m_result);
    return *this;
}

int PgRows::count() const
{
    return PQntuples(m_result);
}

bool PgRows::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

QString PgRows::text(int row, int column) const
{
    // The length from PQgetlength bounds the conversion; a NULL column reads as an empty text.
    return QString::fromUtf8(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

qint64 PgRows::number(int row, int column) const
{
    // A NULL or non-numeric column reads as 0, because toLongLong gives 0 when it cannot parse.
    return QByteArray(PQgetvalue(m_result, row, column)).toLongLong();
}

QByteArray PgRows::bytes(int row, int column) const
{
    size_t length = 0;
    // exec asks for text results, so a bytea column arrives in escaped text form and is decoded
    // here. The decoded buffer belongs to libpq and is freed with PQfreemem after copying.
    unsigned char *raw =
        PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(m_result, row, column)), &length);
    if (!raw)
        return {};
    QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(length));
    PQfreemem(raw);
    return bytes;
}

qint64 PgRows::affected() const
{
    // An empty count, as for a statement such as BEGIN, reads as 0.
    return QByteArray(PQcmdTuples(m_result)).toLongLong();
}

namespace {

// libpq's messages end with a line break and may run over several lines.
QString oneLine(const char *message)
{
    return QString::fromUtf8(message).simplified();
}

bool isLoginRefusal(const QString &message)
{
    // The server says the same for a wrong password and for a login it does
    // not know, so a removed login is not told apart from a wrong password.
    return message.contains(QLatin1String("authentication failed"))
           || message.contains(QLatin1String("no password supplied"))
           || (message.contains(QLatin1String("role \"")) && message.contains(QLatin1String("does not exist")));
}

} // namespace

Result<std::unique_ptr<PgConnection>> PgConnection::open(const QString &address, const QString &password,
                                                         int timeoutSeconds, Refusal *refusal)
{
    // The limits come first so that the address's own settings win; the
    // address is read last ("dbname" expanded), the password after it.
    const QByteArray timeout = QByteArray::number(timeoutSeconds);
    // With the default of 10 seconds, keepalives start after 5 idle seconds and repeat every 5,
    // and unacknowledged data drops the connection after 10000 ms. The max keeps a 1-second
    // timeout from giving 0.
    const QByteArray keepalive = QByteArray::number(std::max(1, timeoutSeconds / 2));
    const QByteArray userTimeout = QByteArray::number(timeoutSeconds * 1000);
    const QByteArray addressBytes = address.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    std::vector<const char *> keys{"connect_timeout",  "keepalives_idle",  "keepalives_interval",
                                   "tcp_user_timeout", "application_name", "dbname"};
    std::vector<const char *> values{timeout.constData(),     keepalive.constData(), keepalive.constData(),
                                     userTimeout.constData(), "Corvantis",           addressBytes.constData()};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(passwordBytes.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 lets the dbname value be a whole URI or key=value string whose settings override
    // the keys before it. Any password pair after it overrides one written in the address.
    PGconn *connection = PQconnectdbParams(keys.data(), values.data(), 1);
    // PQconnectdbParams returns null only when libpq cannot allocate the connection object.
    if (!connection)
        return Failure{QStringLiteral("The connection to the server could not be set up (out of memory).")};
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message is copied before PQfinish frees the connection that owns it.
        const QString message = oneLine(PQerrorMessage(connection));
        PQfinish(connection);
        const bool login = isLoginRefusal(message);
        // refusal is optional; a caller passing null gets only the message.
        if (refusal)
            *refusal = login ? Refusal::Login : Refusal::Unreachable;
        return Failure{login ? QStringLiteral("The server refused the login: %1").arg(message)
                             : QStringLiteral("The server cannot be reached: %1").arg(message)};
    }
    return std::unique_ptr<PgConnection>(new PgConnection(connection));
}

PgConnection::PgConnection(pg_conn *connection)
    : m_connection(connection)
{
}

PgConnection::~PgConnection()
{
    PQfinish(m_connection);
}

Result<PgRows> PgConnection::exec(const QString &sql, const QVariantList &values)
{
    std::vector<QByteArray> held;
    // Because of the reserve, held never reallocates inside the loop, so the pointers taken from
    // its elements stay as they were.
    held.reserve(values.size());
    std::vector<const char *> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const QVariant &value : values) {
        const bool binary = value.typeId() == QMetaType::QByteArray;
        // A null value goes as a null pointer with length 0. held still gets an entry, so held,
        // pointers, lengths and formats stay in step.
        if (value.isNull()) {
            held.emplace_back();
            pointers.push_back(nullptr);
        } else {
            held.push_back(binary ? value.toByteArray() : value.toString().toUtf8());
            pointers.push_back(held.back().constData());
        }
        lengths.push_back(int(held.back().size()));
        // Binary values are sent with their lengths; libpq ignores lengths for text values, which
        // end at their null byte.
        formats.push_back(binary ? 1 : 0);
    }
    // Parameter types are left to the server to infer. The final 0 asks for every column in text
    // form, which PgRows relies on.
    PGresult *result = PQexecParams(m_connection, sql.toUtf8().constData(), int(values.size()), nullptr,
                                    pointers.data(), lengths.data(), formats.data(), 0);
    // Wrapping the result first means it is cleared on the failure path too.
    PgRows rows(result);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return failure(result ? oneLine(PQresultErrorMessage(result)) : oneLine(PQerrorMessage(m_connection)));
    return rows;
}

Result<void> PgConnection::inTransaction(const std::function<Result<void>()> &work)
{
    // If BEGIN fails, work is never run.
    if (Result<PgRows> begun = exec(QStringLiteral("BEGIN")); !begun)
        return Failure{begun.error()};
    Result<void> done = work();
    if (done) {
        if (Result<PgRows> committed = exec(QStringLiteral("COMMIT")); !committed)
            return Failure{committed.error()};
        return {};
    }
    (void)exec(QStringLiteral("ROLLBACK"));
    return done;
}

namespace {

// A text quoted by one of libpq's escape functions.
QString escaped(pg_conn *connection, const QString &text, char *(*escape)(PGconn *, const char *, size_t))
{
    const QByteArray bytes = text.toUtf8();
    // The escape functions follow the connection's client encoding and return a buffer that must
    // go back through PQfreemem.
    char *quoted = escape(connection, bytes.constData(), size_t(bytes.size()));
    const QString result = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return result;
}

} // namespace

QString PgConnection::identifier(const QString &name) const
{
    return escaped(m_connection, name, PQescapeIdentifier);
}

QString PgConnection::literal(const QString &value) const
{
    return escaped(m_connection, value, PQescapeLiteral);
}

Result<QString> PgConnection::encryptedPassword(const QString &user, const QString &password) const
{
    // A null algorithm lets libpq pick the algorithm from the server's password_encryption
    // setting.
    char *encrypted =
        PQencryptPasswordConn(m_connection, password.toUtf8().constData(), user.toUtf8().constData(), nullptr);
    if (!encrypted)
        return failure(oneLine(PQerrorMessage(m_connection)));
    const QString text = QString::fromUtf8(encrypted);
    PQfreemem(encrypted);
    return text;
}

QString PgConnection::user() const
{
    return QString::fromUtf8(PQuser(m_connection));
}

QString PgConnection::database() const
{
    return QString::fromUtf8(PQdb(m_connection));
}

Failure PgConnection::failure(const QString &what) const
{
    // A statement that failed because the link dropped leaves the connection in a bad status, and
    // that status is what tells the two messages apart.
    if (PQstatus(m_connection) != CONNECTION_OK)
        return Failure{QStringLiteral("The connection to the server was lost: %1").arg(what)};
    return Failure{what};
}
