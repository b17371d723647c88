#include "gui/platform/QtLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

bool QtLauncher::openUrl(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool QtLauncher::startProgram(const QString &commandLine)
{
    // A command line that names a file as a whole is that program, even with
    // blanks in its path and no quotes (as stored tool paths often are).
    const QString whole = commandLine.trimmed();
    if (whole.isEmpty())
        return false;
    if (QFileInfo(whole).isFile())
        return QProcess::startDetached(whole, {});
    QStringList words = QProcess::splitCommand(whole);
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words);
}
