#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

// The pictures of questions as the exchange formats carry them: read from
// the folder of the file that names them, and named by their type.
namespace formats {

struct Picture {
    QByteArray bytes;
    QString fileName; // the name of the file read, without its folder
};

// Reads the picture a file names (as written, or percent-decoded when only
// that names a file) from folder, the file's own. Only a regular file inside
// folder is read: a name that is absolute or leads out of it (by ".." or a
// link), or a folder, pipe or device, is refused with the reason.
Result<Picture> readPicture(const QString &folder, const QString &name);

// The extension, without the dot, a picture is stored under: its name's own
// when that is a plain one (up to five letters and digits, given in lower
// case), else the type its bytes show (png, jpg, gif, bmp, webp, svg), else png.
QString pictureExtension(const QString &name, const QByteArray &bytes);

} // namespace formats
