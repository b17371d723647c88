#include "formats/Picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace formats {

namespace {

// The file name names inside folder, or why there is none to read.
Result<QString> fileIn(const QString &folder, const QString &name)
{
    const QString relative = QDir::cleanPath(name);
    if (QDir::isAbsolutePath(relative))
        return Failure{QStringLiteral("it is named by an absolute path")};
    const Failure outside{QStringLiteral("it lies outside the folder %1").arg(QDir::toNativeSeparators(folder))};
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
        return outside;
    const QFileInfo info(QDir(folder).filePath(relative));
    if (!info.exists())
        return Failure{QStringLiteral("there is no such file")};
    // Links are followed to where they lead, which must be inside the folder too.
    QString inside = QDir(folder).canonicalPath();
    if (!inside.endsWith(QLatin1Char('/')))
        inside += QLatin1Char('/');
    if (!info.canonicalFilePath().startsWith(inside))
        return outside;
    if (!info.isFile())
        return Failure{QStringLiteral("it is not a regular file")};
    return info.absoluteFilePath();
}

} // namespace

Result<Picture> readPicture(const QString &folder, const QString &name)
{
    Result<QString> path = fileIn(folder, name);
    if (const QString decoded = QUrl::fromPercentEncoding(name.toUtf8()); !path && decoded != name) {
        if (Result<QString> decodedPath = fileIn(folder, decoded))
            path = std::move(decodedPath);
    }
    if (!path)
        return Failure{path.error()};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{file.errorString()};
    return Picture{file.readAll(), QFileInfo(*path).fileName()};
}

QString pictureExtension(const QString &name, const QByteArray &bytes)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,5}$"));
    if (const QString own = QFileInfo(name).suffix().toLower(); plain.match(own).hasMatch())
        return own;
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (bytes.startsWith("GIF8"))
        return QStringLiteral("gif");
    if (bytes.startsWith("BM"))
        return QStringLiteral("bmp");
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    if (bytes.left(256).contains("<svg"))
        return QStringLiteral("svg");
    return QStringLiteral("png");
}

} // namespace formats
