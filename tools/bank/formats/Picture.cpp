/*
 * Reads, checks and chooses the pictures that question files name or hold. namedPicture and
 * heldPicture each wrap one candidate in an Offer that carries either the bytes or the reason it
 * is refused. namedPicture reads through readPicture, which uses fileIn to limit reads to regular
 * files inside the folder. keepPictures then goes through the offers in order: a missing file
 * fails the call, refusals become remarks, and the first accepted picture goes to the Question.
 * The missing flag depends on the exact kNoSuchFile text passing unchanged from fileIn to
 * namedPicture.
 */
#include "formats/Picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace formats {

namespace {

// namedPicture compares against this exact text to mark an offer missing, so no other failure may
// use the same wording.
const QString kNoSuchFile = QStringLiteral("there is no such file");

// The file name names inside folder, or why there is none to read.
Result<QString> fileIn(const QString &folder, const QString &name)
{
    // cleanPath first folds inner "..", so "a/../../x.png" becomes "../x.png" and is caught by the
    // prefix check below.
    const QString relative = QDir::cleanPath(name);
    if (QDir::isAbsolutePath(relative))
        return Failure{QStringLiteral("it is named by an absolute path")};
    const Failure outside{QStringLiteral("it lies outside the folder %1").arg(QDir::toNativeSeparators(folder))};
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
        return outside;
    const QFileInfo info(QDir(folder).filePath(relative));
    if (!info.exists())
        return Failure{kNoSuchFile};
    // Links are followed to where they lead, which must be inside the folder too.
    QString inside = QDir(folder).canonicalPath();
    // Without the trailing slash, "/data/pics2/a.png" would count as inside "/data/pics".
    if (!inside.endsWith(QLatin1Char('/')))
        inside += QLatin1Char('/');
    // canonicalFilePath resolves links, so a link inside the folder that points elsewhere is
    // refused here.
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
    // The decoded name is tried only when the name as written fails and decoding changes it, for
    // example "my%20pic.png" and then "my pic.png". If both fail, the first error is kept.
    if (const QString decoded = QUrl::fromPercentEncoding(name.toUtf8()); !path && decoded != name) {
        if (Result<QString> decodedPath = fileIn(folder, decoded))
            path = std::move(decodedPath);
    }
    if (!path)
        return Failure{path.error()};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{file.errorString()};
    // For a decoded match, the stored name is the decoded one, because it is the file actually
    // read.
    return Picture{file.readAll(), QFileInfo(*path).fileName()};
}

namespace {

// The picture type the bytes show, or empty.
QString typeOfBytes(const QByteArray &bytes)
{
    // Only the leading bytes are checked. WEBP also needs its marker at offset 8. SVG is text, so
    // its tag is searched for only in the first 256 bytes.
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
    return {};
}

// "https://...", "data:...", "//host/..."; not a drive letter ("C:").
bool isWebAddress(const QString &name)
{
    // The scheme needs at least two characters before the colon, so "https:" matches but
    // "C:/pics/a.png" does not.
    static const QRegularExpression address(QStringLiteral("^(?:[A-Za-z][A-Za-z0-9+.-]+:|//)"));
    return address.match(name).hasMatch();
}

} // namespace

QString pictureExtension(const QString &name, const QByteArray &bytes)
{
    // suffix is the text after the last dot. "Photo.JPEG" gives "jpeg", while "scan.backup1" or a
    // name with no dot falls back to the bytes, and then to "png".
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,5}$"));
    if (const QString own = QFileInfo(name).suffix().toLower(); plain.match(own).hasMatch())
        return own;
    const QString type = typeOfBytes(bytes);
    return type.isEmpty() ? QStringLiteral("png") : type;
}

bool isPicture(const QString &name, const QByteArray &bytes)
{
    // The types the program's exhibit viewer reads.
    static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                      QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("webp"),
                                      QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("ico")};
    if (bytes.isEmpty())
        return false;
    // A listed suffix is accepted without looking at the bytes. Bytes that look like SVG are
    // refused below.
    if (pictures.contains(QFileInfo(name).suffix().toLower()))
        return true;
    const QString type = typeOfBytes(bytes);
    return !type.isEmpty() && type != u"svg";
}

Offer namedPicture(const QString &folder, const QString &name)
{
    // The text-only refusals come before any file access, so a web address or an "@@" name never
    // touches the disk.
    Offer offer{name, {}, {}, false};
    if (name.contains(QChar(0))) {
        offer.refusal = QStringLiteral("is not read: it is no file name");
        return offer;
    }
    if (isWebAddress(name)) {
        offer.refusal = QStringLiteral("is not read: it is a web address");
        return offer;
    }
    if (folder.isEmpty()) {
        offer.refusal = QStringLiteral("is not read: the file's folder is not known");
        return offer;
    }
    if (name.startsWith(QLatin1String("@@"))) {
        offer.refusal = QStringLiteral("is not read: it names a file of the course the file came from");
        return offer;
    }
    Result<Picture> picture = readPicture(folder, name);
    // Only a '?' after the first character counts. "img.png?time=5" is retried as "img.png", and
    // if that also fails, the error for the full name remains.
    if (const qsizetype query = name.indexOf(u'?'); !picture && query > 0) {
        if (Result<Picture> bare = readPicture(folder, name.left(query)))
            picture = std::move(bare);
    }
    if (!picture) {
        // Only the kNoSuchFile text makes an offer missing. Every other failure becomes a remark.
        offer.missing = picture.error() == kNoSuchFile;
        offer.refusal = QStringLiteral("is not read: ") + picture.error();
        return offer;
    }
    offer.picture = std::move(*picture);
    if (!isPicture(offer.picture.fileName, offer.picture.bytes))
        offer.refusal = QStringLiteral("is not read: it is not a picture");
    return offer;
}

Offer heldPicture(const QString &name, const QByteArray &bytes)
{
    Offer offer{name, {bytes, QFileInfo(name).fileName()}, {}, false};
    if (!isPicture(name, bytes))
        offer.refusal = QStringLiteral("is not read: it is not a picture");
    return offer;
}

Result<void> keepPictures(Question &question, const QList<Offer> &offers, int line, QList<Skipped> &remarks)
{
    QStringList kept;
    bool more = false;
    for (const Offer &offer : offers) {
        // A missing file fails the call at once, even if an earlier offer has already set the
        // question's picture. A positive offer.line takes precedence over line.
        if (offer.missing)
            return Failure{QStringLiteral("%1: the picture \"%2\" cannot be read: %3")
                               .arg(offer.line > 0 ? offer.line : line)
                               .arg(offer.name, kNoSuchFile)};
        if (!offer.refusal.isEmpty()) {
            remarks.append({line, QStringLiteral("the picture \"%1\" %2: the question is added without it")
                                      .arg(offer.name, offer.refusal)});
            continue;
        }
        // A name offered twice is skipped silently, so it does not trigger the "more than one"
        // remark. Names are compared exactly as written.
        if (kept.contains(offer.name))
            continue;
        kept.append(offer.name);
        if (kept.size() == 1) {
            question.picture = offer.picture.bytes;
            question.pictureName = offer.picture.fileName;
        } else {
            more = true;
        }
    }
    if (more)
        remarks.append({line, QStringLiteral("more than one picture: only the first is kept")});
    return {};
}

Skipped pictureOnlyChoice(int line, qsizetype number)
{
    // The number is used exactly as given, so the caller counts from 1.
    return {line, QStringLiteral("answer %1 is only a picture: a choice must be text").arg(number)};
}

Skipped mediaLeftOut(int line, const QString &source)
{
    return {
        line,
        QStringLiteral("the sound, video or file \"%1\" is left out: the question is added without it").arg(source)};
}

} // namespace formats
