/*
 * Helpers shared by the line-based formats: a fault message prefixed by its line number, a file
 * split into lines, and text with its trailing white space removed.
 */
#include "formats/Lines.h"

namespace formats {

Failure faultAt(int line, const QString &what)
{
    return Failure{QStringLiteral("%1: %2").arg(line).arg(what)};
}

QStringList linesOf(const QByteArray &content)
{
    QByteArray bytes = content;
    // The three-byte UTF-8 byte order mark is dropped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

QString withoutTrailingSpace(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace formats
