/*
 * Reads Moodle XML quizzes into questions and writes questions back out as Moodle XML. On reading,
 * parseMoodleXml walks the children of <quiz>. Each multichoice or truefalse <question> is
 * gathered into a RawQuestion by readQuestion, readRichText and readAnswer, then turned into a
 * Question by addQuestion, which converts HTML to plain text, finds pictures among the
 * @@PLUGINFILE@@ files or a Moodle 1.9 <image>, and works out the key from the answers' fractions.
 * A category question sets the objective handed to every question after it until the next
 * category, and any other type is skipped with a reason. On writing, a category question is
 * written whenever the objective changes, followed by a multichoice question with its picture
 * embedded as base64 and fractions derived from its right flags.
 */
#include "formats/MoodleXml.h"
#include "formats/Category.h"
#include "formats/Faults.h"
#include "formats/HtmlText.h"
#include "formats/Key.h"
#include "formats/Picture.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace formats {

namespace {

// How the texts of a question name the files embedded beside them.
const QString kPluginFile = QStringLiteral("@@PLUGINFILE@@/");

// ---------------------------------------------------------------------------
// Reading

// A text of the file as it stands there, with its format.
struct RichText {
    // The format attribute as written; toPlainText trims and lowercases it before comparing.
    QString format;
    QString text;
};

struct EmbeddedFile {
    // Built by readFile: path "" with name "a.png" gives "/a.png", and path "img" gives
    // "/img/a.png".
    QString key; // path and name, "/name.png"
    // Left empty unless the element's encoding is base64.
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
    bool single = true; // a multiple-choice question without <single> has one right answer
    // The picture of a Moodle 1.9 question: a file's path, and its bytes when the file holds them.
    QString image;
    // Decoded from <image_base64>; when not empty, picturesOf prefers it to the image path.
    QByteArray imageBytes;
};

// The text as plain text, after its format, with the pictures and other
// files its HTML shows.
HtmlText toPlainText(const RichText &rich)
{
    // An empty or unknown format falls through to the HTML branch with SourceLines::Break; only
    // "html" folds source lines.
    const QString format = rich.format.trimmed().toLower();
    if (format == u"plain_text" || format == u"markdown") {
        QString text = rich.text;
        // CRLF is turned into LF before trimming so plain texts keep single newlines.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Plain and Markdown texts give no pictures, media or links, so the other three members
        // stay empty.
        return {text.trimmed(), {}, {}, {}};
    }
    return htmlToText(rich.text, format == u"html" ? SourceLines::Fold : SourceLines::Break);
}

QString elementText(QXmlStreamReader &xml)
{
    // Text inside child elements is included in the result instead of raising a reader error.
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

EmbeddedFile readFile(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    // The path is made to start and end with '/' so that the key is always "/dir/name" or "/name",
    // the form embeddedFile builds.
    QString path = attributes.value(QLatin1String("path")).toString();
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    if (!path.endsWith(u'/'))
        path.append(u'/');
    EmbeddedFile file;
    file.key = path + attributes.value(QLatin1String("name")).toString();
    // Compared case-insensitively; with any other encoding the file keeps its key but no bytes.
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
    // Taken before the loop, because readNextStartElement moves the reader off this element and
    // its attributes.
    rich.format = xml.attributes().value(QLatin1String("format")).toString();
    // Stops at this element's end tag, leaving the reader there for the caller's own loop.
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
    // An answer's own format attribute gives the format of its <text>.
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
    // A repeated element overwrites the earlier one, except <answer>, which accumulates in order.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"questiontext")
            raw.text = readRichText(xml, &raw.files);
        else if (xml.name() == u"generalfeedback")
            raw.generalFeedback = readRichText(xml);
        else if (xml.name() == u"answer")
            raw.answers.append(readAnswer(xml));
        else if (xml.name() == u"single")
            raw.single = !QStringList{QStringLiteral("false"), QStringLiteral("0")}.contains(
                elementText(xml).trimmed().toLower());
        else if (xml.name() == u"image")
            raw.image = elementText(xml).trimmed();
        else if (xml.name() == u"image_base64")
            raw.imageBytes = QByteArray::fromBase64(elementText(xml).toLatin1());
        else
            xml.skipCurrentElement();
    }
    return raw;
}

QString unsupportedType(const QString &type)
{
    // The three calculated variants share one description.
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
    // A type missing from the table is quoted as it stands; an empty type gets its own wording.
    if (what.isEmpty())
        what = type.isEmpty() ? QStringLiteral("a question without a type")
                              : QStringLiteral("a question of type \"%1\"").arg(type);
    return what + QStringLiteral(": only multiple-choice and true/false questions can be added");
}

// The embedded file a source of the text names ("@@PLUGINFILE@@/a%20b.png?time=1"), or -1.
qsizetype embeddedFile(const RawQuestion &raw, const QString &source)
{
    // Only sources under the plugin-file prefix can name an embedded file.
    if (!source.startsWith(kPluginFile))
        return -1;
    QString name = source.mid(kPluginFile.size());
    // The query is dropped: "a%20b.png?time=1" becomes "a%20b.png".
    if (const qsizetype query = name.indexOf(u'?'); query >= 0)
        name.truncate(query);
    const QString key = u'/' + name;
    // Both the raw "/a%20b.png" and the decoded "/a b.png" are tried, so a file element keyed in
    // either form matches.
    const QString decoded = u'/' + QUrl::fromPercentEncoding(name.toUtf8());
    // The first file with a matching key wins.
    for (qsizetype i = 0; i < raw.files.size(); ++i) {
        if (raw.files[i].key == decoded || raw.files[i].key == key)
            return i;
    }
    return -1;
}

// The pictures the question shows, first those of its text, then its Moodle 1.9 <image>.
QList<Offer> picturesOf(const RawQuestion &raw, const QStringList &sources, const QString &folder)
{
    QList<Offer> offers;
    for (const QString &source : sources) {
        const qsizetype file = embeddedFile(raw, source);
        if (file < 0) {
            // A source that is not embedded still yields an offer, carrying the reason it cannot
            // be shown.
            offers.append({source, {}, QStringLiteral("is not embedded in the file"), false});
            continue;
        }
        const QString &key = raw.files[file].key;
        // heldPicture is given the bare name after the last '/', then the offer's name is set to
        // the full key.
        Offer offer = heldPicture(key.mid(key.lastIndexOf(u'/') + 1), raw.files[file].bytes);
        offer.name = key;
        offers.append(offer);
    }
    // For the 1.9 picture, embedded bytes come first, named "image" when no path is given;
    // otherwise the path is looked up in folder.
    if (!raw.imageBytes.isEmpty())
        offers.append(heldPicture(raw.image.isEmpty() ? QStringLiteral("image") : raw.image, raw.imageBytes));
    else if (!raw.image.isEmpty())
        offers.append(namedPicture(folder, raw.image));
    return offers;
}

// The path of a category question: <category><text>$course$/top/…</text></category>.
QString readCategory(QXmlStreamReader &xml)
{
    QString path;
    while (xml.readNextStartElement()) {
        // The category path is the <text> of the <category> child; its format is ignored.
        if (xml.name() == u"category")
            path = readRichText(xml).text;
        else
            xml.skipCurrentElement();
    }
    return path;
}

// The question, or why it is skipped, to parsed; fails when a picture it names is missing.
Result<void> addQuestion(const RawQuestion &raw, const QString &folder, const QString &objective, Parsed &parsed)
{
    Question question;
    question.line = raw.line;
    question.objective = objective;
    const HtmlText text = toPlainText(raw.text);
    question.text = text.text;
    QList<Skipped> remarks;
    // A failure here fails the whole question; parseMoodleXml records it as a fault and the
    // question is not added.
    if (Result<void> kept = keepPictures(question, picturesOf(raw, text.pictures, folder), raw.line, remarks); !kept)
        return kept;
    // Audio, video and links into the embedded files are noted as left out; other links are not.
    for (const QString &source : text.media)
        remarks.append(mediaLeftOut(raw.line, source));
    for (const QString &link : text.links) {
        if (link.startsWith(kPluginFile))
            remarks.append(mediaLeftOut(raw.line, link));
    }

    const bool trueFalse = raw.type == u"truefalse";
    if (trueFalse) {
        // True/false questions get fixed choices; the answers only mark which of them are right.
        question.choices = QStringList{QStringLiteral("True"), QStringLiteral("False")};
        question.right = QList<bool>{false, false};
    }
    QStringList feedback;
    QList<double> credits;
    for (const RawAnswer &answer : raw.answers) {
        const HtmlText answerText = toPlainText(answer.text);
        QString choice = answerText.text;
        if (trueFalse) {
            // Only "true" and "false" (any case) map to a choice; any other answer changes no key
            // but its feedback is still kept under its own text.
            const qsizetype index = choice.compare(u"true", Qt::CaseInsensitive) == 0    ? 0
                                    : choice.compare(u"false", Qt::CaseInsensitive) == 0 ? 1
                                                                                         : -1;
            if (index >= 0) {
                choice = question.choices[index];
                // ORed, so a later answer with zero fraction cannot clear a choice already marked
                // right.
                question.right[index] = question.right[index] || answer.fraction > 0;
            }
        } else {
            // A choice that is only a picture skips the whole question without a fault; the number
            // is the choice's 1-based position, so the third answer gives 3.
            if (choice.isEmpty() && !answerText.pictures.isEmpty()) {
                parsed.skipped.append(pictureOnlyChoice(raw.line, question.choices.size() + 1));
                return {};
            }
            question.choices.append(choice);
            credits.append(answer.fraction);
        }
        const QString said = toPlainText(answer.feedback).text;
        if (!said.isEmpty())
            feedback.append(choice + QStringLiteral(": ") + said);
    }
    if (!trueFalse) {
        // keyOf derives the right flags from the credits and single; a non-empty skip drops the
        // question, and the remarks gathered so far go with it.
        const Key key = keyOf(credits, raw.single);
        if (!key.skip.isEmpty()) {
            parsed.skipped.append({raw.line, key.skip});
            return {};
        }
        question.right = key.right;
        if (!key.remark.isEmpty())
            remarks.append({raw.line, key.remark});
    }

    // The explanation is the general feedback, a blank line, then one "choice: feedback" line per
    // answer that has feedback.
    question.explanation = toPlainText(raw.generalFeedback).text;
    if (!feedback.isEmpty()) {
        if (!question.explanation.isEmpty())
            question.explanation += QStringLiteral("\n\n");
        question.explanation += feedback.join(u'\n');
    }
    parsed.questions.append(question);
    // Remarks reach parsed only for a question that is kept.
    parsed.remarks.append(remarks);
    return {};
}

// ---------------------------------------------------------------------------
// Writing

void writeRichText(QXmlStreamWriter &xml, const QString &element, const QString &text)
{
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    xml.writeStartElement(QStringLiteral("text"));
    // An empty text leaves the <text> element empty rather than writing empty CDATA.
    if (!text.isEmpty())
        xml.writeCDATA(textToHtml(text));
    xml.writeEndElement();
    xml.writeEndElement();
}

// The name the picture is embedded under: its own, kept to one path level.
QString pictureFileName(const Question &question, int number)
{
    QString name = question.pictureName.trimmed();
    // Slashes of either kind become '_', so "img/a.png" is embedded as "img_a.png" at the top
    // level.
    name.replace(u'/', u'_').replace(u'\\', u'_');
    if (!name.isEmpty())
        return name;
    // Only reached when the name is empty, so pictureExtension gets an empty name and the bytes,
    // and the result is "picture" plus the question's number.
    return QStringLiteral("picture%1.%2").arg(number).arg(pictureExtension(name, question.picture));
}

// A short name for the question bank's list: the text's first line.
QString questionName(const Question &question, int number)
{
    constexpr qsizetype kLongestName = 80;
    // The first line of the trimmed text, itself trimmed.
    const QString firstLine = question.text.trimmed().section(u'\n', 0, 0).trimmed();
    if (firstLine.isEmpty())
        return QStringLiteral("Question %1").arg(number);
    // Longer names keep 77 characters plus "...", exactly 80 in all.
    return firstLine.size() > kLongestName ? firstLine.left(kLongestName - 3) + QStringLiteral("...") : firstLine;
}

QString fractionText(double fraction)
{
    // Seven significant digits: 100/3 is written as "33.33333".
    return QString::number(fraction, 'g', 7);
}

// A category question: the questions after it are in the category of the objective.
void writeCategory(QXmlStreamWriter &xml, const QString &objective)
{
    xml.writeStartElement(QStringLiteral("question"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
    xml.writeStartElement(QStringLiteral("category"));
    // categoryOfObjective gives the path that objectiveOfCategory turns back into the objective on
    // reading.
    xml.writeTextElement(QStringLiteral("text"), categoryOfObjective(objective));
    xml.writeEndElement();
    xml.writeEndElement();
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
    QString html = textToHtml(question.text);
    // A picture file is written only when the question holds picture bytes.
    const QString fileName = question.picture.isEmpty() ? QString() : pictureFileName(question, number);
    if (!fileName.isEmpty()) {
        // The name is percent-encoded in src; embeddedFile decodes it, and the file's path "/"
        // gives the key "/name", so the picture is found again on reading.
        html += QStringLiteral("<br><img src=\"%1%2\" alt=\"\">")
                    .arg(kPluginFile, QString::fromLatin1(QUrl::toPercentEncoding(fileName)));
    }
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeCDATA(html);
    xml.writeEndElement();
    // The file sits inside questiontext after its text, where readRichText collects files.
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
    // Single only with exactly one right choice; none or several give false.
    const bool single = rightCount == 1;
    xml.writeTextElement(QStringLiteral("single"), single ? QStringLiteral("true") : QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));

    // Right choices share 100; in a multiple-answer question each wrong choice takes
    // -100/wrongCount: two right of five give 50 and -33.33333. With no right choice every
    // fraction is 0.
    for (qsizetype i = 0; i < question.choices.size(); ++i) {
        // A choice beyond the end of right counts as wrong.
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
        xml.writeCDATA(textToHtml(question.choices[i]));
        xml.writeEndElement();
        // Each answer gets an empty html feedback element.
        writeRichText(xml, QStringLiteral("feedback"), QString());
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

Result<Parsed> parseMoodleXml(const QByteArray &content, const QString &folder)
{
    QXmlStreamReader xml(content);
    Parsed parsed;
    Faults faults;
    // Set only once the root element is <quiz>; an empty document leaves it false.
    bool quiz = false;
    QString objective; // of the last category question, given to the questions after it
    if (xml.readNextStartElement()) {
        if (xml.name() != u"quiz") {
            // The reported line is the root's, with the name it has instead.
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
            // Taken at the start tag, before reading the question moves the reader on.
            const int line = int(xml.lineNumber());
            // The type is trimmed and lowercased, so "MultiChoice" is read as multichoice.
            const QString type = xml.attributes().value(QLatin1String("type")).toString().trimmed().toLower();
            if (type == u"multichoice" || type == u"truefalse") {
                // A failing question is recorded in faults and reading goes on with the next
                // question.
                if (Result<void> added = addQuestion(readQuestion(xml, type, line), folder, objective, parsed); !added)
                    faults.add(added.error());
            } else if (type == u"category") {
                // Questions before the first category get an empty objective.
                objective = objectiveOfCategory(readCategory(xml));
            } else {
                // The element is skipped first, so the reader is past it before the reason is
                // recorded.
                xml.skipCurrentElement();
                parsed.skipped.append({line, unsupportedType(type)});
            }
        }
    }
    // Read on to the end, so that a fault after the quiz fails the file too.
    while (!xml.atEnd())
        xml.readNext();
    // A reader error wins over a missing quiz and over collected faults, reported at the line
    // where reading stopped.
    if (xml.hasError())
        return Failure{QStringLiteral("%1: %2").arg(xml.lineNumber()).arg(xml.errorString())};
    if (!quiz)
        return Failure{QStringLiteral("1: not a Moodle XML quiz: there is no <quiz> element")};
    // faults.result decides from the collected faults whether the parsed questions are returned.
    return faults.result(std::move(parsed));
}

QByteArray writeMoodleXml(const QList<Question> &questions)
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("quiz"));
    QString category; // the objective of the category written last; none before the first
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // Consecutive questions with the same objective share one category question; a question
        // with an empty objective before any other writes none.
        if (questions[i].objective != category) {
            category = questions[i].objective;
            writeCategory(xml, category);
        }
        writeQuestion(xml, questions[i], int(i + 1));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return content;
}

namespace {

class MoodleXmlFormat final : public Format
{
public:
    QString name() const override { return QStringLiteral("Moodle XML"); }
    QString shortName() const override { return QStringLiteral("moodle"); }
    QStringList extensions() const override { return {QStringLiteral("xml")}; }
    // The document starts as XML or as a quiz.
    Sign sign(const QByteArray &content) const override
    {
        // Only the first 4096 bytes are checked, with surrounding whitespace trimmed.
        const QByteArray head = content.left(4096).trimmed();
        // Any XML declaration counts as certain, even for XML that is not a quiz.
        return head.startsWith("<?xml") || head.startsWith("<quiz") ? Sign::Certain : Sign::None;
    }
    Result<Parsed> read(const QByteArray &content, const QString &folder) const override
    {
        return parseMoodleXml(content, folder);
    }
    bool canWrite() const override { return true; }
    // Pictures are embedded.
    Result<QByteArray> write(const QList<Question> &questions, const QString &) const override
    {
        return writeMoodleXml(questions);
    }
};

} // namespace

const Format &moodleXmlFormat()
{
    // One instance, built on first use and returned on every call.
    static const MoodleXmlFormat format;
    return format;
}

} // namespace formats
