#pragma once

#include "core/Result.h"
#include "formats/Question.h"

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

// A picture a question names or holds, as every format offers it to the
// question: its bytes, or why it is not taken ("is not read: it is a web
// address"). A missing file is no picture left out but a fault of the file.
struct Offer {
    QString name; // as the file writes it
    Picture picture;
    QString refusal; // empty when the picture is taken
    bool missing = false;
    int line = 0; // the line that names it, where that is not the question's own
};

// A picture named by a file of questions, read from folder: a web address is
// not read, a name leading out of folder is refused (readPicture), a query
// such as Moodle's "?time=..." is dropped when the name with it names no
// file, and a file that is no picture (a sound, a document) is refused.
Offer namedPicture(const QString &folder, const QString &name);

// A picture the file holds itself (Moodle XML's embedded files), refused when it is no picture.
Offer heldPicture(const QString &name, const QByteArray &bytes);

// Whether a file is a picture the program shows: by its name's type, or for
// a name without a known type, by its bytes.
bool isPicture(const QString &name, const QByteArray &bytes);

// Gives question the first picture offered that is taken, and tells in
// remarks (at line) every one refused and that further ones are left out.
// Fails with "LINE: ..." (the offer's line, else line) when an offered file is missing.
Result<void> keepPictures(Question &question, const QList<Offer> &offers, int line, QList<Skipped> &remarks);

// The skip of a question whose choice number (from 1) is a picture alone.
Skipped pictureOnlyChoice(int line, qsizetype number);

// The remark for sounds, videos and other files a question's text shows, which a bank cannot hold.
Skipped mediaLeftOut(int line, const QString &source);

} // namespace formats
