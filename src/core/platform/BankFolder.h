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

// Copies the sample bank and its pictures from sampleFolder into dataFolder,
// which is made when missing. The bank file is written under a temporary name
// and renamed last, so a failed copy never leaves a half bank behind.
Result<void> seed(const QString &sampleFolder, const QString &dataFolder);

} // namespace bankfolder
