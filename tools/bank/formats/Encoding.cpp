#include "formats/Encoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace formats {

namespace {

// Bytes that no text file holds: a NUL, or many control characters other
// than blank space and escape.
bool isBinary(const QByteArray &content)
{
    const QByteArray head = content.left(8192);
    qsizetype controls = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return true;
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != 0x1B)
            ++controls;
    }
    return controls * 20 > head.size();
}

// The number, from 1, of the first line that is not UTF-8, or 0.
int firstLineNotUtf8(const QByteArray &content)
{
    int number = 1;
    for (qsizetype from = 0; from < content.size(); ++number) {
        qsizetype end = content.indexOf('\n', from);
        if (end < 0)
            end = content.size();
        QStringDecoder decoder(QStringConverter::Utf8);
        (void)QString(decoder.decode(QByteArrayView(content.constData() + from, end - from)));
        if (decoder.hasError())
            return number;
        from = end + 1;
    }
    return 0;
}

// The encoding an XML declaration names (<?xml version="1.0" encoding="..."?>).
const QRegularExpression &xmlEncoding()
{
    static const QRegularExpression declared(
        QStringLiteral("^\\s*<\\?xml[^>]*?\\sencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    return declared;
}

} // namespace

Result<QByteArray> utf8Content(const QByteArray &content, const QString &encoding)
{
    if (!encoding.isEmpty()) {
        QStringDecoder decoder(encoding.toLatin1().constData());
        if (!decoder.isValid())
            return Failure{QStringLiteral("the encoding %1 is not known").arg(encoding)};
        QString text = decoder.decode(content);
        if (decoder.hasError())
            return Failure{QStringLiteral("the file is not %1 text").arg(encoding)};
        // An XML document now says it is UTF-8.
        if (const QRegularExpressionMatch declared = xmlEncoding().match(text); declared.hasMatch())
            text.replace(declared.capturedStart(1), declared.capturedLength(1), QStringLiteral("UTF-8"));
        return text.toUtf8();
    }
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(content);
        marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        const QString text = decoder.decode(content);
        if (!decoder.hasError())
            return text.toUtf8();
    }
    // An XML document that names its encoding is read by it.
    if (const QRegularExpressionMatch declared = xmlEncoding().match(QString::fromLatin1(content.left(200)));
        declared.hasMatch() && declared.captured(1).compare(u"utf-8", Qt::CaseInsensitive) != 0)
        return content;
    if (isBinary(content))
        return Failure{QStringLiteral("the file is not text (it holds bytes such as a picture's); "
                                      "questions come in a text file")};
    if (const int line = firstLineNotUtf8(content); line > 0)
        return Failure{QStringLiteral("%1: the file is not UTF-8 text; save it as UTF-8, or name its encoding "
                                      "with --encoding windows-1252")
                           .arg(line)};
    return content;
}

} // namespace formats
