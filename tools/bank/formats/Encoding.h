#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

// The characters of a file of questions, which every reader takes as UTF-8.
namespace formats {

// The content as UTF-8: as it is when it is UTF-8 (a byte order mark of
// UTF-16 or UTF-32 is followed), else decoded from encoding, any name Qt
// knows ("windows-1252"). Without an encoding, content that is not text
// (a picture, say) or not UTF-8 is refused, the latter with its first line
// that is not ("LINE: ...").
Result<QByteArray> utf8Content(const QByteArray &content, const QString &encoding = QString());

} // namespace formats
