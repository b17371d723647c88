#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

// Where the program finds its question bank, in this order:
// - a folder named on the command line;
// - the current folder, when it holds a bank (banks kept in folders of their own);
// - the user's data folder, filled at its first use with a copy of the sample
//   bank and its pictures; a bank already there is never replaced.
namespace bankfolder {

struct Choice {
    QString folder;  // absolute; it may not exist (the bank is then missing there)
    QString problem; // why the data folder could not be filled; empty when nothing went wrong
};

struct Places {
    QString commandLineFolder; // empty when none was given
    QString currentFolder;
    QString dataFolder;
    QStringList sampleFolders; // where an installed or built sample bank may be, first found wins
};

Choice choose(const Places &places);

// What the user's data folder is made from: the environment's XDG_DATA_HOME
// and HOME, and the home folder the system's account records give.
struct Home {
    QString xdgDataHome;
    QString home;
    QString accountHome;
};
// The current process's Home.
Home currentHome();
// The program's data folder: XDG_DATA_HOME/applicationName when that is an
// absolute path (a relative one is ignored, as the XDG rules say), else
// HOME/.local/share/applicationName; with HOME unset or relative, the
// account's home folder stands for it. Empty when no home is known.
QString userDataFolder(const Home &home, const QString &applicationName);

// Copies the sample bank and its pictures from sampleFolder into dataFolder,
// which is made when missing. The bank file is written under a temporary name
// and renamed last, so a failed copy never leaves a half bank behind.
Result<void> seed(const QString &sampleFolder, const QString &dataFolder);

} // namespace bankfolder
