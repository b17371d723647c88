/*
 * Translates between a category path and the objective it names. objectiveOfCategory drops a
 * leading $...$ context and a "top", keeps the last part and undoubles its slashes;
 * categoryOfObjective does the reverse under "$course$/top".
 */
#include "formats/Category.h"

#include <QRegularExpression>
#include <QStringList>

namespace formats {

QString objectiveOfCategory(const QString &path)
{
    // Only a slash with no slash on either side splits, so "$course$/top/TCP//IP" gives the parts
    // "$course$", "top" and "TCP//IP", and the objective "TCP/IP".
    static const QRegularExpression separator(QStringLiteral("(?<!/)/(?!/)"));
    QStringList parts = path.trimmed().split(separator, Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().startsWith(u'$') && parts.first().endsWith(u'$'))
        parts.removeFirst();
    if (!parts.isEmpty() && parts.first() == u"top")
        parts.removeFirst();
    return parts.isEmpty() ? QString() : parts.last().replace(QStringLiteral("//"), QStringLiteral("/")).trimmed();
}

QString categoryOfObjective(const QString &objective)
{
    const QString top = QStringLiteral("$course$/top");
    return objective.isEmpty() ? top : top + u'/' + QString(objective).replace(u'/', QStringLiteral("//"));
}

} // namespace formats
