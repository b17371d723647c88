#pragma once

#include "core/Result.h"

#include <QString>

namespace bank {

// The file of an exhibit picture named by a question, inside the bank's
// folder: "\\" separates folders as "/" does, so banks made on Windows work.
// A name that is absolute, that leads out of the folder (by ".." or a link),
// or that names anything but a regular file (a folder, a pipe, a device) is
// refused with a message naming it; such a file is never opened.
Result<QString> exhibitPathIn(const QString &folder, const QString &name);

} // namespace bank
