#include "core/room/RoomAddress.h"

#include <libpq-fe.h>

#include <QMap>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace room {
namespace {

// The address's settings as libpq reads them; empty when it cannot read it.
QMap<QString, QString> settingsOf(const QString &address)
{
    QMap<QString, QString> settings;
    char *error = nullptr;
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

} // namespace

QString withoutPassword(const QString &address)
{
    if (isUri(address)) {
        QUrl url(address);
        if (!url.isValid())
            return address;
        url.setPassword(QString());
        // A password may also come as a parameter.
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("password"));
        url.setQuery(query);
        return url.toString();
    }
    QString text = address;
    text.remove(QRegularExpression(QStringLiteral("\\bpassword\\s*=\\s*('(\\\\.|[^'])*'|\\S*)")));
    return text.simplified();
}

QString withLogin(const QString &address, const QString &login)
{
    if (login.isEmpty())
        return address;
    if (isUri(address)) {
        QUrl url(address);
        url.setUserName(login);
        return url.toString();
    }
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
    const QString database = settings.value(QStringLiteral("dbname"), loginOf(address));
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
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return QStringLiteral("room-") + name;
}

} // namespace room
