#include "formats/HtmlText.h"
#include "formats/HtmlEntities.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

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
                    const QStringView inside = QStringView(html).mid(i + 1, end - i - 1);
                    i = end + 1;
                    if (const QString hidden = hiddenElement(inside); !hidden.isEmpty()) {
                        // A style sheet or a script is no text: it goes up to its end tag.
                        const qsizetype close = html.indexOf(QStringLiteral("</") + hidden, i, Qt::CaseInsensitive);
                        const qsizetype closeEnd = close < 0 ? -1 : html.indexOf(u'>', close);
                        i = closeEnd < 0 ? n : closeEnd + 1;
                        continue;
                    }
                    tag(inside);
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
            if (m_preformatted > 0 && (c == u'\n' || c == u' ' || c == u'\t')) {
                if (c == u'\n')
                    lineBreak();
                else
                    kept(QString(c));
            } else if (c == u'\r' && m_preformatted > 0) {
                // a Windows line end: its \n breaks the line
            } else if (isHtmlSpace(c)) {
                if (c == u'\n' && m_sourceLinesBreak)
                    lineBreak();
                else
                    m_space = true;
            } else {
                text(QString(c));
            }
            ++i;
        }
        return {tidyLines(m_text), m_pictures, m_media, m_links};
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

    // The name of a <style> or <script> tag that opens an element, in lower case; else empty.
    static QString hiddenElement(QStringView inside)
    {
        for (const QString &name : {QStringLiteral("style"), QStringLiteral("script")}) {
            if (inside.startsWith(name, Qt::CaseInsensitive)
                && (inside.size() == name.size() || isHtmlSpace(inside[name.size()])) && !inside.endsWith(u'/'))
                return name;
        }
        return {};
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
        static const QStringList mediaSources{QStringLiteral("audio"), QStringLiteral("video"),
                                              QStringLiteral("source"), QStringLiteral("embed")};
        if (name == u"br")
            lineBreak();
        else if (blocks.contains(name))
            endLine();
        if (closing) {
            closeTag(name);
            return;
        }
        if (name == u"img") {
            m_pictures.append(attributeValue(inside, u"src"));
        } else if (mediaSources.contains(name)) {
            if (const QString source = attributeValue(inside, u"src"); !source.isEmpty())
                m_media.append(source);
        } else if (name == u"object") {
            if (const QString source = attributeValue(inside, u"data"); !source.isEmpty())
                m_media.append(source);
        } else if (name == u"a") {
            if (const QString target = attributeValue(inside, u"href"); !target.isEmpty())
                m_links.append(target);
        } else if (name == u"ul" || name == u"ol") {
            bool numbered = false;
            const int start = attributeValue(inside, u"start").toInt(&numbered);
            m_lists.append(name == u"ol" ? (numbered ? start : 1) : kBullets);
        } else if (name == u"li") {
            listItem();
        } else if (name == u"pre" || name == u"code") {
            ++m_preformatted;
        } else if (name == u"sup" || name == u"sub") {
            m_scripts.append({name == u"sup", m_text.size()});
        }
    }

    void closeTag(const QString &name)
    {
        if ((name == u"ul" || name == u"ol") && !m_lists.isEmpty())
            m_lists.removeLast();
        else if ((name == u"pre" || name == u"code") && m_preformatted > 0)
            --m_preformatted;
        else if ((name == u"sup" || name == u"sub") && !m_scripts.isEmpty())
            closeScript(m_scripts.takeLast());
    }

    // "1. " or "\u2022 " at the start of a line, indented by the lists around it.
    void listItem()
    {
        endLine();
        QString mark = QString(2 * std::max<qsizetype>(m_lists.size() - 1, 0), u' ');
        if (m_lists.isEmpty() || m_lists.last() == kBullets)
            mark += QStringLiteral("\u2022 ");
        else
            mark += QStringLiteral("%1. ").arg(m_lists.last()++);
        m_text += mark;
        m_afterMark = m_text.size();
        m_space = false;
    }

    // The text written since a <sup> or <sub> opened, raised or lowered:
    // as superscript or subscript characters when it has them all, else
    // after "^" or "_" (in brackets when it is longer than one character).
    void closeScript(const std::pair<bool, qsizetype> &script)
    {
        const bool superscript = script.first;
        qsizetype from = script.second;
        while (from < m_text.size() && m_text[from] == u' ')
            ++from; // the space before the <sup> stays before it
        if (from > m_text.size())
            return;
        const QString written = m_text.mid(from);
        if (written.isEmpty())
            return;
        static const QString plain = QStringLiteral("0123456789+-=()");
        static const QString raised = QStringLiteral(
            "\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079\u207A\u207B\u207C\u207D\u207E");
        static const QString lowered = QStringLiteral(
            "\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089\u208A\u208B\u208C\u208D\u208E");
        QString shifted;
        for (const QChar c : written) {
            const qsizetype at = plain.indexOf(c);
            if (at < 0) {
                shifted.clear();
                break;
            }
            shifted += (superscript ? raised : lowered)[at];
        }
        if (shifted.isEmpty()) {
            const QString mark = superscript ? QStringLiteral("^") : QStringLiteral("_");
            shifted = written.size() == 1 ? mark + written : mark + u'(' + written + u')';
        }
        m_text.replace(from, written.size(), shifted);
    }

    void text(const QString &text)
    {
        if (m_space && !atLineStart())
            m_text += u' ';
        m_space = false;
        m_text += text;
    }

    // Blank space of preformatted text, kept as written.
    void kept(const QString &space)
    {
        m_space = false;
        m_text += space;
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

    // A list item's mark alone starts its line as well: "<li><p>x" is "1. x".
    bool atLineStart() const { return m_text.isEmpty() || m_text.endsWith(u'\n') || m_text.size() == m_afterMark; }

    // A list of bullets among the numbered ones of m_lists.
    static constexpr qint64 kBullets = std::numeric_limits<qint64>::min();

    bool m_sourceLinesBreak;
    bool m_space = false;
    QString m_text;
    QStringList m_pictures;
    QStringList m_media;
    QStringList m_links;
    qsizetype m_afterMark = -1;                  // where the last list item's mark ends
    QList<qint64> m_lists;                       // the lists the text is in: each its next number, or kBullets
    int m_preformatted = 0;                      // how many <pre> and <code> the text is in
    QList<std::pair<bool, qsizetype>> m_scripts; // open <sup> (true) and <sub>, and where their text starts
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
