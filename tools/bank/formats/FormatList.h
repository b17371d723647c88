#pragma once

#include "formats/Format.h"

// Every exchange format the bank tool knows, in the order they are named to people.
namespace formats {

const QList<const Format *> &formatList();

// The format of a file, told from its content; the extension decides only
// where the content gives no sign. Null when neither tells.
const Format *formatOf(const QByteArray &content, const QString &fileName);

// The format that writes under the short name, or null.
const Format *writerNamed(const QString &shortName);

// The formats that write, or all of them.
QList<const Format *> writers();

// The names (Format::name) or short names (Format::shortName) of formats.
QStringList namesOf(const QList<const Format *> &formats, QString (Format::*name)() const);

// Names as a sentence lists them: "A, B or C".
QString oneOf(QStringList names);

} // namespace formats
