/*
 * Reads and rewrites PostgreSQL connection addresses in both forms libpq accepts, URIs and
 * key=value strings. Reading goes through libpq's own parser, so describe, loginOf and
 * cacheFolderName see what libpq would see. Rewriting a URI goes through partsOf and joined, which
 * split out the user and password and reassemble the rest untouched. Key=value text is instead
 * edited with a regular expression or by appending a setting.
 */
#include "core/room/RoomAddress.h"

#include <libpq-fe.h>

#include <QMap>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace room {
namespace {

// The address's settings as libpq reads them; empty when it cannot read it.
QMap<QString, QString> settingsOf(const QString &address)
{
    QMap<QString, QString> settings;
    char *error = nullptr;
    // PQconninfoParse accepts both forms and fills only the options the address states, without
    // defaults, so a missing host or port stays absent from the map. Its error text is freed
    // unread.
    PQconninfoOption *options = PQconninfoParse(address.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!options)
        return settings;
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (option->val)
            settings.insert(QString::fromUtf8(option->keyword), QString::fromUtf8(option->val));
    }
    PQconninfoFree(options);
    return settings;
}

bool isUri(const QString &address)
{
    return address.startsWith(QLatin1String("postgresql://")) || address.startsWith(QLatin1String("postgres://"));
}

// A URI taken apart as libpq reads it, without decoding anything, so that a
// socket folder written as a host (%2Frun%2Fpostgresql), several hosts or an
// IPv6 host come back exactly as written: scheme://[user[:password]@]hosts[/db][?params].
struct UriParts {
    QString scheme; // up to and with "://"
    QString user;   // as written, percent-encoded
    std::optional<QString> password;
    QString rest; // hosts, database and parameters
};

UriParts partsOf(const QString &uri)
{
    UriParts parts;
    // Callers check the scheme with isUri first, so "://" is found here.
    const qsizetype schemeEnd = uri.indexOf(QLatin1String("://")) + 3;
    parts.scheme = uri.left(schemeEnd);
    QString tail = uri.mid(schemeEnd);
    qsizetype authorityEnd = tail.indexOf(QRegularExpression(QStringLiteral("[/?]")));
    if (authorityEnd < 0)
        authorityEnd = tail.size();
    // The last '@' before that point ends the user information, and the first ':' inside it
    // separates user from password.
    const qsizetype at = tail.left(authorityEnd).lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userInfo = tail.left(at);
        const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
        parts.user = colon < 0 ? userInfo : userInfo.left(colon);
        if (colon >= 0)
            parts.password = userInfo.mid(colon + 1);
        tail = tail.mid(at + 1);
    }
    parts.rest = tail;
    return parts;
}

QString joined(const UriParts &parts)
{
    QString userInfo = parts.user;
    if (parts.password)
        userInfo += QLatin1Char(':') + *parts.password;
    return parts.scheme + (userInfo.isEmpty() ? QString() : userInfo + QLatin1Char('@')) + parts.rest;
}

} // namespace

QString withoutPassword(const QString &address)
{
    if (isUri(address)) {
        UriParts parts = partsOf(address);
        parts.password.reset();
        // A password may also come as a parameter.
        const qsizetype question = parts.rest.indexOf(QLatin1Char('?'));
        if (question >= 0) {
            QStringList kept;
            // "?password=x&sslmode=require" becomes "?sslmode=require", and a query left empty
            // loses its '?'.
            for (const QString &parameter : parts.rest.mid(question + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts))
                if (!parameter.startsWith(QLatin1String("password=")) && parameter != QLatin1String("password"))
                    kept.append(parameter);
            parts.rest = parts.rest.left(question)
                         + (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')));
        }
        return joined(parts);
    }
    QString text = address;
    // The value may be single-quoted with backslash escapes, or it runs to the next space. "host=h
    // password='a b' dbname=q" becomes "host=h dbname=q" once simplified collapses the spaces.
    text.remove(QRegularExpression(QStringLiteral("\\bpassword\\s*=\\s*('(\\\\.|[^'])*'|\\S*)")));
    return text.simplified();
}

QString withLogin(const QString &address, const QString &login)
{
    if (login.isEmpty())
        return address;
    if (isUri(address)) {
        UriParts parts = partsOf(address);
        // The login replaces any user already in the URI and is percent-encoded, so an '@' or ':'
        // in it cannot split the authority.
        parts.user = QString::fromLatin1(QUrl::toPercentEncoding(login));
        return joined(parts);
    }
    // Backslashes are doubled and single quotes escaped, so the login stays one quoted libpq
    // value.
    return address
           + QStringLiteral(" user='%1'")
                 .arg(QString(login)
                          .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                          .replace(QLatin1Char('\''), QStringLiteral("\\'")));
}

QString loginOf(const QString &address)
{
    return settingsOf(address).value(QStringLiteral("user"));
}

QString describe(const QString &address)
{
    const QMap<QString, QString> settings = settingsOf(address);
    const QString host = settings.value(QStringLiteral("host"));
    // Without a dbname the login stands in as the database name, as libpq itself defaults it; with
    // neither, the name is empty.
    const QString database = settings.value(QStringLiteral("dbname"), loginOf(address));
    // A host beginning with '/' names a Unix socket folder, so the server is on this machine.
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        return QStringLiteral("%1 on this computer").arg(database);
    return QStringLiteral("%1 on %2").arg(database, host);
}

QString cacheFolderName(const QString &address)
{
    const QMap<QString, QString> settings = settingsOf(address);
    QString name = QStringLiteral("%1-%2-%3")
                       .arg(settings.value(QStringLiteral("host"), QStringLiteral("local")),
                            settings.value(QStringLiteral("port"), QStringLiteral("5432")),
                            settings.value(QStringLiteral("dbname"), loginOf(address)));
    // Every character outside letters, digits, '.', '_' and '-' becomes '_'. For
    // "host=/run/postgresql dbname=quiz" the name is "room-_run_postgresql-5432-quiz".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return QStringLiteral("room-") + name;
}

} // namespace room
