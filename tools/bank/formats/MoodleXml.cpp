#include "formats/MoodleXml.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace formats {

namespace {

// How the texts of a question name the files embedded beside them.
const QString kPluginFile = QStringLiteral("@@PLUGINFILE@@/");

// ---------------------------------------------------------------------------
// HTML to plain text

// The blank space HTML folds into one space.
bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

QString namedEntity(QStringView name)
{
    static const QHash<QString, QString> entities{
        {QStringLiteral("amp"), QStringLiteral("&")},         {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},          {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},        {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("ndash"), QStringLiteral("\u2013")},  {QStringLiteral("mdash"), QStringLiteral("\u2014")},
        {QStringLiteral("hellip"), QStringLiteral("\u2026")}, {QStringLiteral("lsquo"), QStringLiteral("\u2018")},
        {QStringLiteral("rsquo"), QStringLiteral("\u2019")},  {QStringLiteral("ldquo"), QStringLiteral("\u201C")},
        {QStringLiteral("rdquo"), QStringLiteral("\u201D")},  {QStringLiteral("laquo"), QStringLiteral("\u00AB")},
        {QStringLiteral("raquo"), QStringLiteral("\u00BB")},  {QStringLiteral("bull"), QStringLiteral("\u2022")},
        {QStringLiteral("middot"), QStringLiteral("\u00B7")}, {QStringLiteral("copy"), QStringLiteral("\u00A9")},
        {QStringLiteral("reg"), QStringLiteral("\u00AE")},    {QStringLiteral("trade"), QStringLiteral("\u2122")},
        {QStringLiteral("deg"), QStringLiteral("\u00B0")},    {QStringLiteral("plusmn"), QStringLiteral("\u00B1")},
        {QStringLiteral("times"), QStringLiteral("\u00D7")},  {QStringLiteral("divide"), QStringLiteral("\u00F7")},
        {QStringLiteral("micro"), QStringLiteral("\u00B5")},  {QStringLiteral("le"), QStringLiteral("\u2264")},
        {QStringLiteral("ge"), QStringLiteral("\u2265")},     {QStringLiteral("ne"), QStringLiteral("\u2260")},
        {QStringLiteral("larr"), QStringLiteral("\u2190")},   {QStringLiteral("rarr"), QStringLiteral("\u2192")},
        {QStringLiteral("euro"), QStringLiteral("\u20AC")},   {QStringLiteral("pound"), QStringLiteral("\u00A3")},
        {QStringLiteral("sect"), QStringLiteral("\u00A7")},   {QStringLiteral("frac12"), QStringLiteral("\u00BD")},
        {QStringLiteral("sup2"), QStringLiteral("\u00B2")},   {QStringLiteral("Omega"), QStringLiteral("\u03A9")},
        {QStringLiteral("mu"), QStringLiteral("\u03BC")},     {QStringLiteral("pi"), QStringLiteral("\u03C0")},
    };
    return entities.value(name.toString());
}

// The character reference starting at from (an '&'), and in length how many
// characters it takes; an empty string and 0 when there is none there.
QString decodeEntity(const QString &html, qsizetype from, qsizetype *length)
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
    const QStringView name = QStringView(html).mid(from + 1, semicolon - from - 1);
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
    if (!decoded.isEmpty())
        *length = semicolon - from + 1;
    return decoded;
}

QString decodeEntities(const QString &html)
{
    QString text;
    for (qsizetype i = 0; i < html.size();) {
        qsizetype length = 0;
        const QString decoded = html[i] == u'&' ? decodeEntity(html, i, &length) : QString();
        if (length > 0) {
            text += decoded;
            i += length;
        } else {
            text += html[i++];
        }
    }
    return text;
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
            return decodeEntities(value.toString());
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

// Turns HTML into plain text: tags go, line breaks come from <br> and the
// ends of blocks, blank space folds as a browser folds it, entities are
// decoded. The sources of the pictures (<img src>) are collected in order.
// Moodle's auto format also breaks lines where the source does.
class HtmlToText
{
public:
    explicit HtmlToText(bool sourceLinesBreak)
        : m_sourceLinesBreak(sourceLinesBreak)
    {
    }

    QString convert(const QString &html)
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
        return tidyLines(m_text);
    }

    const QStringList &pictures() const { return m_pictures; }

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

// ---------------------------------------------------------------------------
// Reading

// A text of the file as it stands there, with its format.
struct RichText {
    QString format;
    QString text;
};

struct EmbeddedFile {
    QString key; // path and name, "/name.png"
    QByteArray bytes;
};

struct RawAnswer {
    double fraction = 0;
    RichText text;
    RichText feedback;
};

struct RawQuestion {
    QString type;
    int line = 0;
    RichText text;
    QList<EmbeddedFile> files;
    RichText generalFeedback;
    QList<RawAnswer> answers;
};

// The text as plain text, after its format; pictures, when given, receives
// the sources of its pictures.
QString toPlainText(const RichText &rich, QStringList *pictures = nullptr)
{
    const QString format = rich.format.trimmed().toLower();
    if (format == u"plain_text" || format == u"markdown") {
        QString text = rich.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return text.trimmed();
    }
    HtmlToText converter(format != u"html");
    const QString text = converter.convert(rich.text);
    if (pictures)
        *pictures = converter.pictures();
    return text;
}

QString elementText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

EmbeddedFile readFile(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    QString path = attributes.value(QLatin1String("path")).toString();
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    if (!path.endsWith(u'/'))
        path.append(u'/');
    EmbeddedFile file;
    file.key = path + attributes.value(QLatin1String("name")).toString();
    const bool base64 = attributes.value(QLatin1String("encoding")).compare(u"base64", Qt::CaseInsensitive) == 0;
    const QString content = elementText(xml);
    if (base64)
        file.bytes = QByteArray::fromBase64(content.toLatin1());
    return file;
}

// Reads the element the reader stands on (questiontext, feedback...): its
// format, its text and, when files is given, the files embedded in it.
RichText readRichText(QXmlStreamReader &xml, QList<EmbeddedFile> *files = nullptr)
{
    RichText rich;
    rich.format = xml.attributes().value(QLatin1String("format")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == u"text")
            rich.text = elementText(xml);
        else if (xml.name() == u"file" && files)
            files->append(readFile(xml));
        else
            xml.skipCurrentElement();
    }
    return rich;
}

RawAnswer readAnswer(QXmlStreamReader &xml)
{
    RawAnswer answer;
    answer.fraction = xml.attributes().value(QLatin1String("fraction")).toDouble();
    answer.text.format = xml.attributes().value(QLatin1String("format")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == u"text")
            answer.text.text = elementText(xml);
        else if (xml.name() == u"feedback")
            answer.feedback = readRichText(xml);
        else
            xml.skipCurrentElement();
    }
    return answer;
}

RawQuestion readQuestion(QXmlStreamReader &xml, const QString &type, int line)
{
    RawQuestion raw;
    raw.type = type;
    raw.line = line;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"questiontext")
            raw.text = readRichText(xml, &raw.files);
        else if (xml.name() == u"generalfeedback")
            raw.generalFeedback = readRichText(xml);
        else if (xml.name() == u"answer")
            raw.answers.append(readAnswer(xml));
        else
            xml.skipCurrentElement();
    }
    return raw;
}

QString unsupportedType(const QString &type)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("shortanswer"), QStringLiteral("a short-answer question")},
        {QStringLiteral("essay"), QStringLiteral("an essay question")},
        {QStringLiteral("numerical"), QStringLiteral("a numerical question")},
        {QStringLiteral("matching"), QStringLiteral("a matching question")},
        {QStringLiteral("cloze"), QStringLiteral("an embedded-answers (cloze) question")},
        {QStringLiteral("description"), QStringLiteral("a description")},
        {QStringLiteral("calculated"), QStringLiteral("a calculated question")},
        {QStringLiteral("calculatedsimple"), QStringLiteral("a calculated question")},
        {QStringLiteral("calculatedmulti"), QStringLiteral("a calculated question")},
    };
    QString what = names.value(type);
    if (what.isEmpty())
        what = type.isEmpty() ? QStringLiteral("a question without a type")
                              : QStringLiteral("a question of type \"%1\"").arg(type);
    return what + QStringLiteral(": only multiple-choice and true/false questions can be added");
}

// The exhibit: the first embedded file the text shows; what is left out is remarked.
void takePicture(const RawQuestion &raw, const QStringList &sources, Question &question, QList<Skipped> &remarks)
{
    QStringList shown;
    for (const QString &source : sources) {
        const qsizetype file = [&] {
            if (!source.startsWith(kPluginFile))
                return qsizetype(-1);
            const QString key = u'/' + QUrl::fromPercentEncoding(source.mid(kPluginFile.size()).toUtf8());
            for (qsizetype i = 0; i < raw.files.size(); ++i) {
                if (raw.files[i].key == key)
                    return i;
            }
            return qsizetype(-1);
        }();
        if (file < 0) {
            remarks.append({raw.line, QStringLiteral("the picture \"%1\" is not embedded in the file: "
                                                     "the question is added without it")
                                          .arg(source)});
            continue;
        }
        const QString &key = raw.files[file].key;
        if (shown.contains(key))
            continue;
        shown.append(key);
        if (shown.size() == 1) {
            question.picture = raw.files[file].bytes;
            question.pictureName = key.mid(key.lastIndexOf(u'/') + 1);
        }
    }
    if (shown.size() > 1)
        remarks.append({raw.line, QStringLiteral("more than one picture: only the first is kept")});
}

Question toQuestion(const RawQuestion &raw, QList<Skipped> &remarks)
{
    Question question;
    question.line = raw.line;
    QStringList sources;
    question.text = toPlainText(raw.text, &sources);
    takePicture(raw, sources, question, remarks);

    const bool trueFalse = raw.type == u"truefalse";
    if (trueFalse) {
        question.choices = QStringList{QStringLiteral("True"), QStringLiteral("False")};
        question.right = QList<bool>{false, false};
    }
    QStringList feedback;
    for (const RawAnswer &answer : raw.answers) {
        QString choice = toPlainText(answer.text);
        if (trueFalse) {
            const qsizetype index = choice.compare(u"true", Qt::CaseInsensitive) == 0    ? 0
                                    : choice.compare(u"false", Qt::CaseInsensitive) == 0 ? 1
                                                                                         : -1;
            if (index >= 0) {
                choice = question.choices[index];
                question.right[index] = question.right[index] || answer.fraction > 0;
            }
        } else {
            question.choices.append(choice);
            question.right.append(answer.fraction > 0);
        }
        const QString said = toPlainText(answer.feedback);
        if (!said.isEmpty())
            feedback.append(choice + QStringLiteral(": ") + said);
    }

    question.explanation = toPlainText(raw.generalFeedback);
    if (!feedback.isEmpty()) {
        if (!question.explanation.isEmpty())
            question.explanation += QStringLiteral("\n\n");
        question.explanation += feedback.join(u'\n');
    }
    return question;
}

// ---------------------------------------------------------------------------
// Writing

// Plain text as HTML that reads back as the same text: markup characters
// escaped, line breaks as <br>, blank space HTML would fold as entities.
QString toHtml(const QString &text)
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

void writeRichText(QXmlStreamWriter &xml, const QString &element, const QString &text)
{
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    xml.writeStartElement(QStringLiteral("text"));
    if (!text.isEmpty())
        xml.writeCDATA(toHtml(text));
    xml.writeEndElement();
    xml.writeEndElement();
}

// The name the picture is embedded under: its own, kept to one path level.
QString pictureFileName(const Question &question, int number)
{
    QString name = question.pictureName.trimmed();
    name.replace(u'/', u'_').replace(u'\\', u'_');
    if (!name.isEmpty())
        return name;
    const QByteArray &bytes = question.picture;
    QString extension = QStringLiteral("png");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        extension = QStringLiteral("jpg");
    else if (bytes.startsWith("GIF8"))
        extension = QStringLiteral("gif");
    else if (bytes.startsWith("BM"))
        extension = QStringLiteral("bmp");
    return QStringLiteral("picture%1.%2").arg(number).arg(extension);
}

// A short name for the question bank's list: the text's first line.
QString questionName(const Question &question, int number)
{
    constexpr qsizetype kLongestName = 80;
    const QString firstLine = question.text.trimmed().section(u'\n', 0, 0).trimmed();
    if (firstLine.isEmpty())
        return QStringLiteral("Question %1").arg(number);
    return firstLine.size() > kLongestName ? firstLine.left(kLongestName - 3) + QStringLiteral("...") : firstLine;
}

QString fractionText(double fraction)
{
    return QString::number(fraction, 'g', 7);
}

void writeQuestion(QXmlStreamWriter &xml, const Question &question, int number)
{
    xml.writeStartElement(QStringLiteral("question"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));

    xml.writeStartElement(QStringLiteral("name"));
    xml.writeTextElement(QStringLiteral("text"), questionName(question, number));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("questiontext"));
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    QString html = toHtml(question.text);
    const QString fileName = question.picture.isEmpty() ? QString() : pictureFileName(question, number);
    if (!fileName.isEmpty()) {
        html += QStringLiteral("<br><img src=\"%1%2\" alt=\"\">")
                    .arg(kPluginFile, QString::fromLatin1(QUrl::toPercentEncoding(fileName)));
    }
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeCDATA(html);
    xml.writeEndElement();
    if (!fileName.isEmpty()) {
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("name"), fileName);
        xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
        xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
        xml.writeCharacters(QString::fromLatin1(question.picture.toBase64()));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    writeRichText(xml, QStringLiteral("generalfeedback"), question.explanation);
    xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
    xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0.3333333"));
    xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));

    const qsizetype rightCount = question.right.count(true);
    const qsizetype wrongCount = question.choices.size() - rightCount;
    const bool single = rightCount == 1;
    xml.writeTextElement(QStringLiteral("single"), single ? QStringLiteral("true") : QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));

    for (qsizetype i = 0; i < question.choices.size(); ++i) {
        const bool right = i < question.right.size() && question.right[i];
        double fraction = 0;
        if (right)
            fraction = 100.0 / double(rightCount);
        else if (!single && rightCount > 0)
            fraction = -100.0 / double(wrongCount);
        xml.writeStartElement(QStringLiteral("answer"));
        xml.writeAttribute(QStringLiteral("fraction"), fractionText(fraction));
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeCDATA(toHtml(question.choices[i]));
        xml.writeEndElement();
        writeRichText(xml, QStringLiteral("feedback"), QString());
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

Result<Parsed> parseMoodleXml(const QByteArray &content)
{
    QXmlStreamReader xml(content);
    Parsed parsed;
    bool quiz = false;
    if (xml.readNextStartElement()) {
        if (xml.name() != u"quiz") {
            return Failure{QStringLiteral("%1: not a Moodle XML quiz: the document is <%2>, not <quiz>")
                               .arg(xml.lineNumber())
                               .arg(xml.name())};
        }
        quiz = true;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"question") {
                xml.skipCurrentElement();
                continue;
            }
            const int line = int(xml.lineNumber());
            const QString type = xml.attributes().value(QLatin1String("type")).toString().trimmed().toLower();
            if (type == u"multichoice" || type == u"truefalse") {
                parsed.questions.append(toQuestion(readQuestion(xml, type, line), parsed.remarks));
            } else {
                xml.skipCurrentElement();
                if (type != u"category")
                    parsed.skipped.append({line, unsupportedType(type)});
            }
        }
    }
    // Read on to the end, so that a fault after the quiz fails the file too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return Failure{QStringLiteral("%1: %2").arg(xml.lineNumber()).arg(xml.errorString())};
    if (!quiz)
        return Failure{QStringLiteral("1: not a Moodle XML quiz: there is no <quiz> element")};
    return parsed;
}

QByteArray writeMoodleXml(const QList<Question> &questions)
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("quiz"));
    for (qsizetype i = 0; i < questions.size(); ++i)
        writeQuestion(xml, questions[i], int(i + 1));
    xml.writeEndElement();
    xml.writeEndDocument();
    return content;
}

} // namespace formats
