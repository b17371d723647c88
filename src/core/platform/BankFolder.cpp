/*
 * Decides which folder holds the question bank and, when the user's data folder has none, fills it
 * by copying a sample bank and its pictures there. choose checks the places in a fixed order and
 * calls seed at most once. currentHome and userDataFolder build a data folder path from the
 * environment and the account records.
 */
#include "core/platform/BankFolder.h"

#include "core/db/BankSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace bankfolder {
namespace {

const QString kBank = QString::fromLatin1(bank::kDatabaseFileName);

bool holdsBank(const QString &folder)
{
    // Only a regular file with the bank's name counts; a folder of that name does not.
    return QFileInfo(QDir(folder).filePath(kBank)).isFile();
}

Failure copyFailure(const QString &name, const QString &dataFolder, const QString &reason)
{
    return {QStringLiteral("The sample question bank could not be copied into the folder %1: %2 (%3).")
                .arg(QDir::toNativeSeparators(dataFolder), name, reason)};
}

} // namespace

Result<void> seed(const QString &sampleFolder, const QString &dataFolder)
{
    const QDir data(dataFolder);
    if (!QDir().mkpath(dataFolder))
        return Failure{QStringLiteral("The folder %1 for the question bank cannot be made.")
                           .arg(QDir::toNativeSeparators(dataFolder))};
    const QDir sample(sampleFolder);
    // The pictures first: a bank without its pictures would be shown half.
    for (const QString &picture : sample.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QString target = data.filePath(picture);
        if (QFileInfo::exists(target))
            continue; // a picture of the user's is kept
        QFile source(sample.filePath(picture));
        if (!source.copy(target))
            return copyFailure(picture, dataFolder, source.errorString());
    }
    const QString temporary = data.filePath(kBank + QStringLiteral(".part"));
    // A leftover .part file from an earlier failed run is removed first, because QFile::copy does
    // not overwrite an existing file.
    QFile::remove(temporary);
    QFile source(sample.filePath(kBank));
    if (!source.copy(temporary))
        return copyFailure(kBank, dataFolder, source.errorString());
    // The installed copy may be read-only; the user's copy holds their marks.
    QFile copy(temporary);
    copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    // QFile::rename refuses to replace an existing file, so this succeeds only where there is no
    // bank yet. On failure the temporary copy is removed and the bank's name is reported.
    if (!copy.rename(data.filePath(kBank))) {
        const QString reason = copy.errorString();
        QFile::remove(temporary);
        return copyFailure(kBank, dataFolder, reason);
    }
    return {};
}

Choice choose(const Places &places)
{
    // A named folder wins even when it holds no bank; a relative one is made absolute against the
    // process's current folder.
    if (!places.commandLineFolder.isEmpty())
        return {QFileInfo(places.commandLineFolder).absoluteFilePath(), {}};
    if (holdsBank(places.currentFolder))
        return {QFileInfo(places.currentFolder).absoluteFilePath(), {}};
    // Without a data folder the current folder is still returned, together with the reason it may
    // hold no bank.
    if (places.dataFolder.isEmpty())
        return {QFileInfo(places.currentFolder).absoluteFilePath(),
                QStringLiteral("No home folder is known for your own question bank (HOME is not set); "
                               "start the program in the folder of a bank, or name that folder.")};

    Choice choice{QFileInfo(places.dataFolder).absoluteFilePath(), {}};
    if (holdsBank(choice.folder))
        return choice;
    // Only the first sample folder that holds a bank is used, and the loop stops there whether
    // seeding works or fails. A failure only fills in problem; the data folder stays the choice.
    // When no sample holds a bank, the data folder is returned without a bank and with no problem.
    for (const QString &sample : places.sampleFolders) {
        if (!holdsBank(sample))
            continue;
        if (const Result<void> seeded = seed(sample, choice.folder); !seeded)
            choice.problem = seeded.error();
        break;
    }
    return choice;
}

Home currentHome()
{
    Home home;
    home.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    home.home = qEnvironmentVariable("HOME");
#ifdef Q_OS_UNIX
    // On Unix the account record gives a home even when HOME is unset; elsewhere accountHome stays
    // empty.
    if (const passwd *account = getpwuid(getuid()); account && account->pw_dir)
        home.accountHome = QFile::decodeName(account->pw_dir);
#endif
    return home;
}

QString userDataFolder(const Home &home, const QString &applicationName)
{
    // With XDG_DATA_HOME set to "/x" the result is "/x/app". With it empty or relative and HOME
    // set to "/h", the result is "/h/.local/share/app".
    if (QDir::isAbsolutePath(home.xdgDataHome))
        return QDir::cleanPath(QDir(home.xdgDataHome).filePath(applicationName));
    const QString base = QDir::isAbsolutePath(home.home) ? home.home : home.accountHome;
    if (!QDir::isAbsolutePath(base))
        return {};
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral(".local/share/") + applicationName));
}

} // namespace bankfolder
