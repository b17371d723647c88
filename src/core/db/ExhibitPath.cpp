/*
 * Turns a picture name taken from a question into a path inside the bank's folder, then opens that
 * path for reading. The name is checked before anything is opened, and on Unix the opened
 * descriptor is checked again. exhibitPathIn rejects names that are absolute, carry a drive
 * letter, climb out with "..", are missing, resolve outside the folder or are not regular files.
 * openExhibit runs that check and then openExhibitFile. The small helpers build the failure
 * messages, each showing the folder in native form.
 */
#include "core/db/ExhibitPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bank {
namespace {

QString shown(const QString &folder)
{
    return QDir::toNativeSeparators(QDir(folder).absolutePath());
}

Failure outsideFailure(const QString &folder, const QString &name)
{
    return {QStringLiteral("The exhibit picture \"%1\" lies outside the folder of the question bank, %2; "
                           "pictures are read only from that folder.")
                .arg(name, shown(folder))};
}

Failure notAFileFailure(const QString &folder, const QString &name)
{
    return {QStringLiteral("The exhibit picture \"%1\" in the folder %2 is not a file that can be read as a picture.")
                .arg(name, shown(folder))};
}

} // namespace

Result<QString> exhibitPathIn(const QString &folder, const QString &name)
{
    // Backslashes become slashes before cleanPath, so "pics\..\..\x" collapses to "../x" and the
    // parent check below refuses it.
    const QString relative = QDir::cleanPath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // A prefix such as "C:" is refused on every platform, because isAbsolutePath does not take it
    // as absolute on Unix.
    const bool drive = relative.size() >= 2 && relative.at(1) == QLatin1Char(':') && relative.at(0).isLetter();
    if (QDir::isAbsolutePath(relative) || drive)
        return Failure{QStringLiteral("The exhibit picture \"%1\" is named by an absolute path; pictures are read only "
                                      "from the folder of the question bank, %2.")
                           .arg(name, shown(folder))};
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
        return outsideFailure(folder, name);

    const QFileInfo info(QDir(folder).filePath(relative));
    if (!info.exists())
        return Failure{
            QStringLiteral("The exhibit picture \"%1\" was not found in the folder %2.").arg(name, shown(folder))};
    // Canonical paths resolve links. Comparing against base plus "/" keeps a sibling folder such
    // as "bank2" from passing as inside "bank".
    const QString base = QDir(folder).canonicalPath();
    if (!info.canonicalFilePath().startsWith(base + QLatin1Char('/')))
        return outsideFailure(folder, name);
    if (!info.isFile())
        return notAFileFailure(folder, name);
    return info.absoluteFilePath();
}

Result<std::unique_ptr<QFile>> openExhibit(const QString &folder, const QString &name)
{
    const Result<QString> path = exhibitPathIn(folder, name);
    if (!path)
        return Failure{path.error()};
    return openExhibitFile(folder, *path, name);
}

Result<std::unique_ptr<QFile>> openExhibitFile(const QString &folder, const QString &path, const QString &name)
{
    auto file = std::make_unique<QFile>(path);
#ifdef Q_OS_UNIX
    // O_CLOEXEC keeps the descriptor out of any process started later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Failure{QStringLiteral("The exhibit picture \"%1\" in the folder %2 cannot be opened: %3.")
                           .arg(name, shown(folder), QString::fromLocal8Bit(std::strerror(errno)))};
    struct stat opened {
    };
    // fstat looks at the object actually opened, not at the path, so a folder or device put at the
    // name after exhibitPathIn is refused.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notAFileFailure(folder, name);
    }
#ifdef Q_OS_LINUX
    // Where the opened file really is: a link swapped in after the check may lead anywhere.
    const QString real = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    // An empty link target, as where /proc is not mounted, skips this check instead of failing it.
    if (!real.isEmpty() && !real.startsWith(QDir(folder).canonicalPath() + QLatin1Char('/'))) {
        ::close(fd);
        return outsideFailure(folder, name);
    }
#endif
    // Blocking is restored for QFile's ordinary reads. If the flags cannot be read, they are left
    // as they are.
    if (const int flags = ::fcntl(fd, F_GETFL); flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile owns fd once open succeeds, so fd is closed by hand only when
    // open fails.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return notAFileFailure(folder, name);
    }
#else
    // Here the file is opened by path, with only the checks exhibitPathIn already made.
    if (!file->open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("The exhibit picture \"%1\" in the folder %2 cannot be opened: %3.")
                           .arg(name, shown(folder), file->errorString())};
#endif
    return file;
}

} // namespace bank
