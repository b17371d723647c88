#include "core/db/ExhibitPath.h"

#include <QDir>
#include <QFileInfo>

namespace bank {

Result<QString> exhibitPathIn(const QString &folder, const QString &name)
{
    const QString quoted = QStringLiteral("\"%1\"").arg(name);
    const QString shownFolder = QDir::toNativeSeparators(QDir(folder).absolutePath());
    const QString relative = QDir::cleanPath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const bool drive = relative.size() >= 2 && relative.at(1) == QLatin1Char(':') && relative.at(0).isLetter();
    if (QDir::isAbsolutePath(relative) || drive)
        return Failure{QStringLiteral("The exhibit picture %1 is named by an absolute path; pictures are read only "
                                      "from the folder of the question bank, %2.")
                           .arg(quoted, shownFolder)};
    const Failure outside{QStringLiteral("The exhibit picture %1 lies outside the folder of the question bank, %2; "
                                         "pictures are read only from that folder.")
                              .arg(quoted, shownFolder)};
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
        return outside;

    const QFileInfo info(QDir(folder).filePath(relative));
    if (!info.exists())
        return Failure{
            QStringLiteral("The exhibit picture %1 was not found in the folder %2.").arg(quoted, shownFolder)};
    const QString base = QDir(folder).canonicalPath();
    if (!info.canonicalFilePath().startsWith(base + QLatin1Char('/')))
        return outside;
    if (!info.isFile())
        return Failure{
            QStringLiteral("The exhibit picture %1 in the folder %2 is not a file that can be read as a picture.")
                .arg(quoted, shownFolder)};
    return info.absoluteFilePath();
}

} // namespace bank
