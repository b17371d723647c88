/*
 * Holds the table of formats and the lookups over it. formatOf asks every format in the table for
 * a sign and falls back to the file's extension. writers and writerNamed filter the table by
 * canWrite, and namesOf and oneOf turn formats into the words of messages.
 */
#include "formats/FormatList.h"

#include "formats/Aiken.h"
#include "formats/Gift.h"
#include "formats/Markdown.h"
#include "formats/MoodleXml.h"

#include <QFileInfo>

namespace formats {

const QList<const Format *> &formatList()
{
    static const QList<const Format *> list{
        &moodleXmlFormat(),
        &giftFormat(),
        &aikenFormat(),
        &markdownFormat(),
    };
    return list;
}

const Format *formatOf(const QByteArray &content, const QString &fileName)
{
    const Format *surest = nullptr;
    Format::Sign best = Format::Sign::None;
    for (const Format *format : formatList()) {
        // The comparison is strict, so on a tie the format earlier in the list wins and Weak beats
        // only None.
        if (const Format::Sign sign = format->sign(content); sign > best) {
            surest = format;
            best = sign;
        }
    }
    if (surest)
        return surest;
    // The suffix is lowered before it is compared, so "quiz.GIFT" matches the extension "gift".
    const QString extension = QFileInfo(fileName).suffix().toLower();
    for (const Format *format : formatList()) {
        if (format->extensions().contains(extension))
            return format;
    }
    return nullptr;
}

QList<const Format *> writers()
{
    QList<const Format *> writing;
    for (const Format *format : formatList()) {
        if (format->canWrite())
            writing.append(format);
    }
    return writing;
}

const Format *writerNamed(const QString &shortName)
{
    // Only writing formats are searched, so the short name of a format that only reads gives null.
    for (const Format *format : writers()) {
        if (format->shortName() == shortName)
            return format;
    }
    return nullptr;
}

// name is a member function pointer, such as &Format::shortName, called on each format in turn.
QStringList namesOf(const QList<const Format *> &formats, QString (Format::*name)() const)
{
    QStringList names;
    for (const Format *format : formats)
        names.append((format->*name)());
    return names;
}

QString oneOf(QStringList names)
{
    // {"A", "B", "C"} gives "A, B or C"; a single name comes back alone, and an empty list gives
    // an empty string.
    const QString last = names.isEmpty() ? QString() : names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace formats
