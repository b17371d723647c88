#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QStringList>

// What the line-based formats share.
namespace formats {

// A fault of a file at a line: "LINE: what".
Failure faultAt(int line, const QString &what);

// The file's lines without their ends: a UTF-8 byte order mark and Windows
// carriage returns removed.
QStringList linesOf(const QByteArray &content);

// The text without the white space at its end.
QString withoutTrailingSpace(const QString &text);

} // namespace formats
