#include "formats/HtmlText.h"
#include "formats/HtmlEntities.h"

#include <algorithm>
#include <cstring>

namespace formats {

namespace {

// The blank space HTML folds into one space.
bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

QString namedEntity(QStringView name)
{
    const QByteArray key = name.toLatin1();
    const std::span<const html::Entity> entities = html::namedEntities();
    const auto found =
        std::lower_bound(entities.begin(), entities.end(), key, [](const html::Entity &e, const QByteArray &k) {
            return std::strcmp(e.name, k.constData()) < 0;
        });
    if (found == entities.end() || key != found->name)
        return {};
    const char32_t characters[] = {found->first, found->second};
    return QString::fromUcs4(characters, found->second == 0 ? 1 : 2);
}

// The character reference starting at from (an '&'), and in length how many
// characters it takes; an empty string and 0 when there is none there.
QString decodeEntity(QStringView html, qsizetype from, qsizetype *length)
{
    *length = 0;
    constexpr qsizetype kLongestName = 32;
    qsizetype semicolon = -1;
    for (qsizetype i = from + 1; i < html.size() && i <= from + kLongestName; ++i) {
        if (html[i] == u';') {
            semicolon = i;
            break;
        }
        if (!html[i].isLetterOrNumber() && html[i] != u'#')
            break;
    }
    if (semicolon < 0)
        return {};
    const QStringView name = html.mid(from + 1, semicolon - from - 1);
    QString decoded;
    if (name.startsWith(u'#')) {
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        bool ok = false;
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            const char32_t character = code;
            decoded = QString::fromUcs4(&character, 1);
        }
    } else {
        decoded = namedEntity(name);
    }
    if (decoded == QStringView(u"\u00A0"))
        decoded = QStringLiteral(" ");
    if (!decoded.isEmpty())
        *length = semicolon - from + 1;
    return decoded;
}

// The value of the attribute name in the inside of a tag ("img src=x alt='y'"),
// entities decoded; empty when the tag has none.
QString attributeValue(QStringView tag, QStringView name)
{
    qsizetype i = 0;
    const qsizetype n = tag.size();
    while (i < n && !isHtmlSpace(tag[i]) && tag[i] != u'/')
        ++i; // the tag's own name
    while (i < n) {
        while (i < n && (isHtmlSpace(tag[i]) || tag[i] == u'/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !isHtmlSpace(tag[i]) && tag[i] != u'=' && tag[i] != u'/')
            ++i;
        const QStringView attribute = tag.mid(nameStart, i - nameStart);
        while (i < n && isHtmlSpace(tag[i]))
            ++i;
        QStringView value;
        if (i < n && tag[i] == u'=') {
            ++i;
            while (i < n && isHtmlSpace(tag[i]))
                ++i;
            if (i < n && (tag[i] == u'"' || tag[i] == u'\'')) {
                const QChar quote = tag[i++];
                qsizetype end = tag.indexOf(quote, i);
                if (end < 0)
                    end = n;
                value = tag.mid(i, end - i);
                i = end + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !isHtmlSpace(tag[i]))
                    ++i;
                value = tag.mid(valueStart, i - valueStart);
            }
        }
        if (attribute.compare(name, Qt::CaseInsensitive) == 0)
            return decodeEntities(value);
        if (attribute.isEmpty() && value.isEmpty())
            ++i; // a stray character: step over it
    }
    return {};
}

// Drops the blank space ending each line, collapses runs of blank lines into
// one and trims the text.
QString tidyLines(const QString &text)
{
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (line.isEmpty() && (lines.isEmpty() || lines.constLast().isEmpty()))
            continue;
        lines.append(line);
    }
    return lines.join(u'\n').trimmed();
}

// Walks the HTML once, writing its text and collecting its pictures.
class Converter
{
public:
    explicit Converter(SourceLines sourceLines)
        : m_sourceLinesBreak(sourceLines == SourceLines::Break)
    {
    }

    HtmlText convert(const QString &html)
    {
        const qsizetype n = html.size();
        const qsizetype lastDoubleQuote = html.lastIndexOf(u'"');
        const qsizetype lastSingleQuote = html.lastIndexOf(u'\'');
        bool tagsLeft = true;
        qsizetype i = 0;
        while (i < n) {
            const QChar c = html[i];
            if (c == u'<' && tagsLeft && i + 1 < n && startsTag(html[i + 1])) {
                if (QStringView(html).mid(i).startsWith(u"<!--")) {
                    const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
                    i = end < 0 ? n : end + 3;
                    continue;
                }
                const qsizetype end = tagEnd(html, i, lastDoubleQuote, lastSingleQuote);
                if (end >= 0) {
                    tag(QStringView(html).mid(i + 1, end - i - 1));
                    i = end + 1;
                    continue;
                }
                tagsLeft = false; // no tag is closed after here: the rest is text
            }
            if (c == u'&') {
                qsizetype length = 0;
                const QString decoded = decodeEntity(html, i, &length);
                if (length > 0) {
                    text(decoded);
                    i += length;
                    continue;
                }
            }
            if (isHtmlSpace(c)) {
                if (c == u'\n' && m_sourceLinesBreak)
                    lineBreak();
                else
                    m_space = true;
            } else {
                text(QString(c));
            }
            ++i;
        }
        return {tidyLines(m_text), m_pictures};
    }

private:
    static bool startsTag(QChar c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'/' || c == u'!' || c == u'?';
    }

    // The '>' closing the tag that starts at from, skipping quoted attribute
    // values; -1 when there is none. A quote closed nowhere is taken as text.
    static qsizetype tagEnd(const QString &html, qsizetype from, qsizetype lastDoubleQuote, qsizetype lastSingleQuote)
    {
        for (qsizetype i = from + 1; i < html.size(); ++i) {
            const QChar c = html[i];
            if (c == u'>')
                return i;
            if (c == u'"' && i < lastDoubleQuote)
                i = html.indexOf(u'"', i + 1);
            else if (c == u'\'' && i < lastSingleQuote)
                i = html.indexOf(u'\'', i + 1);
        }
        return -1;
    }

    void tag(QStringView inside)
    {
        const bool closing = inside.startsWith(u'/');
        qsizetype end = closing ? 1 : 0;
        while (end < inside.size() && inside[end].isLetterOrNumber())
            ++end;
        const QString name = inside.mid(closing ? 1 : 0, end - (closing ? 1 : 0)).toString().toLower();
        static const QStringList blocks{QStringLiteral("p"),     QStringLiteral("div"),        QStringLiteral("li"),
                                        QStringLiteral("ul"),    QStringLiteral("ol"),         QStringLiteral("tr"),
                                        QStringLiteral("h1"),    QStringLiteral("h2"),         QStringLiteral("h3"),
                                        QStringLiteral("h4"),    QStringLiteral("h5"),         QStringLiteral("h6"),
                                        QStringLiteral("table"), QStringLiteral("blockquote"), QStringLiteral("pre")};
        if (name == u"br")
            lineBreak();
        else if (blocks.contains(name))
            endLine();
        else if (name == u"img" && !closing)
            m_pictures.append(attributeValue(inside, u"src"));
    }

    void text(const QString &text)
    {
        if (m_space && !atLineStart())
            m_text += u' ';
        m_space = false;
        m_text += text;
    }

    void lineBreak()
    {
        m_text += u'\n';
        m_space = false;
    }

    // Breaks the line unless it is empty.
    void endLine()
    {
        if (!atLineStart())
            lineBreak();
        m_space = false;
    }

    bool atLineStart() const { return m_text.isEmpty() || m_text.endsWith(u'\n'); }

    bool m_sourceLinesBreak;
    bool m_space = false;
    QString m_text;
    QStringList m_pictures;
};

} // namespace

HtmlText htmlToText(const QString &html, SourceLines sourceLines)
{
    return Converter(sourceLines).convert(html);
}

QString decodeEntities(QStringView text)
{
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 0;
        const QString entity = text[i] == u'&' ? decodeEntity(text, i, &length) : QString();
        if (length > 0) {
            decoded += entity;
            i += length;
        } else {
            decoded += text[i++];
        }
    }
    return decoded;
}

QString textToHtml(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString html;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        if (c == u'<') {
            html += QStringLiteral("&lt;");
        } else if (c == u'>') {
            html += QStringLiteral("&gt;");
        } else if (c == u'&') {
            html += QStringLiteral("&amp;");
        } else if (c == u'"') {
            html += QStringLiteral("&quot;");
        } else if (c == u'\n') {
            html += QStringLiteral("<br>");
        } else if (c == u' ') {
            const bool afterWord = i > 0 && !isHtmlSpace(plain[i - 1]);
            const bool beforeWord = i + 1 < plain.size() && !isHtmlSpace(plain[i + 1]);
            html += afterWord && beforeWord ? QStringLiteral(" ") : QStringLiteral("&nbsp;");
        } else if (c.unicode() < 0x20) {
            html += QStringLiteral("&#%1;").arg(c.unicode());
        } else {
            html += c;
        }
    }
    return html;
}

} // namespace formats
