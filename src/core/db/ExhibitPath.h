#pragma once

#include "core/Result.h"

#include <QString>

#include <memory>

class QFile;

namespace bank {

// The file of an exhibit picture named by a question, inside the bank's
// folder: "\\" separates folders as "/" does, so banks made on Windows work.
// A name that is absolute, that leads out of the folder (by ".." or a link),
// or that names anything but a regular file (a folder, a pipe, a device) is
// refused with a message naming it; such a file is never opened.
Result<QString> exhibitPathIn(const QString &folder, const QString &name);

// Opens the exhibit picture named by a question for reading: the name is
// checked as exhibitPathIn does, then the file is opened without waiting (a
// pipe swapped in after the check would wait for a writer for ever), and the
// file opened must itself be a regular file inside the folder.
Result<std::unique_ptr<QFile>> openExhibit(const QString &folder, const QString &name);

// The second half of openExhibit: opens the file at path, inside folder,
// without waiting, and checks what was opened.
Result<std::unique_ptr<QFile>> openExhibitFile(const QString &folder, const QString &path, const QString &name);

} // namespace bank
