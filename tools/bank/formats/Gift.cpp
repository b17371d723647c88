/*
 * Reads and writes GIFT files of questions. parseGift splits the text into blocks at blank lines,
 * leaves out // comment lines, takes a $CATEGORY: line between blocks as the objective of the
 * questions after it, and passes each block to readQuestion. readQuestion turns the block into Ch
 * records so that escaped characters never count as syntax, finds the optional title and the
 * single answer block, and keeps only multiple-choice and true/false questions, noting every other
 * kind as skipped. writeGift goes the other way: it escapes text, writes a $CATEGORY: line
 * whenever the objective changes, and saves pictures into the folder under names no other picture
 * of the file has taken. GiftFormat puts both behind the Format interface with a Weak sign.
 */
#include "formats/Gift.h"
#include "formats/Category.h"
#include "formats/Faults.h"
#include "formats/HtmlText.h"
#include "formats/Key.h"
#include "formats/Lines.h"
#include "formats/Markdown.h"
#include "formats/Picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

// GIFT in brief: questions are separated by blank lines; lines starting with
// // are comments; a question may start with a title ::title:: and holds one
// answer block {...}. Inside the block, = marks a right answer, ~ a wrong one
// (~%50% gives a weight), # starts an answer's feedback and #### the general
// feedback. A backslash makes ~ = # { } : literal, and \n is a line break.
// The text of a question or an answer may start with [html], [markdown],
// [plain] or [moodle], saying how it is written.
namespace formats {

namespace {

// One character of a question after the backslash escapes are resolved:
// literal characters never take part in GIFT's syntax.
struct Ch {
    QChar c;
    // True for a character written with a backslash escape; isSyntax never matches such a
    // character.
    bool literal = false;
    // The line of the file, from 1, the character came from; faults are reported at it.
    int line = 0;
};
using Chars = QList<Ch>;

// How a piece of text is written, chosen by a leading marker; question text defaults to Moodle.
enum class TextFormat { Moodle, Plain, Markdown, Html };

// The shared end of every skip reason for a question kind that is not kept.
const QString kOnlyChoices = QStringLiteral("only multiple-choice and true/false questions can be added");

bool isSyntax(const Chars &chars, qsizetype i, QChar c)
{
    // The bounds check lets callers probe one past a range, such as textFrom equal to end, and
    // simply get false.
    return i >= 0 && i < chars.size() && !chars[i].literal && chars[i].c == c;
}

// The first syntax character c in [from, to), or -1.
qsizetype findSyntax(const Chars &chars, QChar c, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        if (isSyntax(chars, i, c))
            return i;
    }
    return -1;
}

// Where the syntax sequence seq starts in [from, to), or -1.
qsizetype findSyntax(const Chars &chars, const QString &seq, qsizetype from, qsizetype to)
{
    // The loop stops once seq no longer fits before to, so "::" searched from the last character
    // returns -1.
    for (qsizetype i = from; i + seq.size() <= to; ++i) {
        bool match = true;
        for (qsizetype k = 0; k < seq.size() && match; ++k)
            match = isSyntax(chars, i + k, seq[k]);
        if (match)
            return i;
    }
    return -1;
}

QString textOf(const Chars &chars, qsizetype from, qsizetype to)
{
    QString text;
    text.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        text += chars[i].c;
    return text;
}

bool isBlank(const Chars &chars, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        if (!chars[i].c.isSpace())
            return false;
    }
    return true;
}

// The first character of [from, to) that is not blank space, or to.
qsizetype skipBlank(const Chars &chars, qsizetype from, qsizetype to)
{
    while (from < to && chars[from].c.isSpace())
        ++from;
    return from;
}

// The characters of the lines, with the backslash escapes resolved. A
// backslash before anything else is an ordinary character.
Chars unescape(const QList<QPair<int, QString>> &lines)
{
    Chars chars;
    for (const auto &[number, line] : lines) {
        // Lines are joined by a newline that is not literal; it carries the number of the line
        // that follows it.
        if (!chars.isEmpty())
            chars.append({QLatin1Char('\n'), false, number});
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            // A backslash that ends a line falls through to the ordinary case below.
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                const QChar next = line[i + 1];
                // "\n" becomes a literal newline: a line break in the text that does not end the
                // line.
                if (next == QLatin1Char('n')) {
                    chars.append({QLatin1Char('\n'), true, number});
                    ++i;
                    continue;
                }
                // "\{" becomes a literal "{" and "\\" a literal backslash, neither of which can
                // open a block or escape again.
                if (QStringLiteral("\\~=#{}:").contains(next)) {
                    chars.append({next, true, number});
                    ++i;
                    continue;
                }
                // Any other escaped character keeps its backslash; i is not advanced, so "\a"
                // gives a backslash and then an ordinary "a".
                chars.append({c, true, number});
                continue;
            }
            chars.append({c, false, number});
        }
    }
    return chars;
}

// The format marker at the start of text, removed; fallback when there is none.
TextFormat takeMarker(QString &text, TextFormat fallback)
{
    static const QList<QPair<QString, TextFormat>> markers = {
        {QStringLiteral("[html]"), TextFormat::Html},
        {QStringLiteral("[markdown]"), TextFormat::Markdown},
        {QStringLiteral("[plain]"), TextFormat::Plain},
        {QStringLiteral("[moodle]"), TextFormat::Moodle},
    };
    // The marker must open the trimmed text and is matched case-sensitively: "  [html]<b>x</b>"
    // becomes "<b>x</b>" with Html, while "[HTML]x" keeps its text and gives fallback.
    const QString trimmed = text.trimmed();
    for (const auto &[marker, format] : markers) {
        if (trimmed.startsWith(marker)) {
            text = trimmed.mid(marker.size());
            return format;
        }
    }
    return fallback;
}

// The plain text of a question's, an answer's or a feedback's characters,
// following its own format marker or else fallback, with the pictures and
// other files it shows.
HtmlText richText(const Chars &chars, qsizetype from, qsizetype to, TextFormat fallback, TextFormat *used = nullptr)
{
    QString text = textOf(chars, from, to);
    const TextFormat format = takeMarker(text, fallback);
    // Callers use the format in effect to tell Markdown, whose pictures stay in the text.
    if (used)
        *used = format;
    if (format == TextFormat::Html) {
        // The text and the pictures come from htmlToText, and only the text is trimmed.
        HtmlText html = htmlToText(text);
        html.text = html.text.trimmed();
        return html;
    }
    // Moodle and Plain text is kept as written; only Markdown adds the targets of its images to
    // the pictures.
    HtmlText plain{text.trimmed(), {}, {}, {}};
    if (format == TextFormat::Markdown) {
        for (const MarkdownImage &image : markdownImages(plain.text))
            plain.pictures.append(image.target);
    }
    return plain;
}

QString plainText(const Chars &chars, qsizetype from, qsizetype to, TextFormat fallback)
{
    return richText(chars, from, to, fallback).text;
}

// The Markdown text without its pictures; a line left empty by them goes.
QString withoutPictures(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QList<MarkdownImage> images = markdownImages(line);
        const QString left = withoutImages(line, images);
        // A line is kept when it had no image or still has text once its images are gone, so
        // "![](a.png) Look" stays as " Look".
        if (images.isEmpty() || !left.trimmed().isEmpty())
            lines.append(left);
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

// The general feedback, then the feedback of single answers on lines of their own.
QString explanationOf(const QString &general, const QStringList &choices, const QStringList &feedback)
{
    QStringList lines;
    // choices and feedback are parallel and feedback must hold an entry for every choice; each
    // answer with feedback gives a line such as "True: Well done".
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (!feedback[i].isEmpty())
            lines << choices[i] + QStringLiteral(": ") + feedback[i];
    }
    if (lines.isEmpty())
        return general;
    const QString own = lines.join(QLatin1Char('\n'));
    // A general feedback comes first, a blank line apart: "See chapter 2" and "True: Yes" give
    // "See chapter 2\n\nTrue: Yes".
    return general.isEmpty() ? own : general + QStringLiteral("\n\n") + own;
}

// Parallel lists, one entry per answer: trueFalse fills choices, right and feedback, while
// multipleChoice fills choices, credits and feedback.
struct Answers {
    QStringList choices;
    QList<bool> right;
    QStringList feedback;
    QList<double> credits;      // each answer's, in percent: = is 100
    bool single = false;        // an answer is marked with =
    // An index into choices, or -1 when no answer is a picture alone.
    qsizetype pictureOnly = -1; // the first answer that is a picture alone
};

// {T}, {F}, {TRUE} or {FALSE}, then the feedback for a wrong and for a right answer.
Answers trueFalse(const Chars &chars, qsizetype from, qsizetype to, bool isTrue, TextFormat format)
{
    QString wrongFeedback;
    QString rightFeedback;
    // The search starts at the T or F itself: in "{T#No#Yes}" the wrong answer's feedback is "No"
    // and the right answer's is "Yes".
    const qsizetype first = findSyntax(chars, QLatin1Char('#'), from, to);
    if (first >= 0) {
        const qsizetype second = findSyntax(chars, QLatin1Char('#'), first + 1, to);
        wrongFeedback = plainText(chars, first + 1, second < 0 ? to : second, format);
        if (second >= 0)
            rightFeedback = plainText(chars, second + 1, to, format);
    }
    Answers answers;
    answers.choices = {QStringLiteral("True"), QStringLiteral("False")};
    answers.right = {isTrue, !isTrue};
    // The feedback is ordered like the choices True and False, so for {T} the True choice gets the
    // right answer's feedback.
    answers.feedback = isTrue ? QStringList{rightFeedback, wrongFeedback} : QStringList{wrongFeedback, rightFeedback};
    return answers;
}

// = right ~ wrong ~%50% weighted, each with an optional #feedback.
Result<Answers> multipleChoice(const Chars &chars, qsizetype from, qsizetype to, TextFormat format)
{
    auto isMark = [&](qsizetype i) {
        return isSyntax(chars, i, QLatin1Char('=')) || isSyntax(chars, i, QLatin1Char('~'));
    };
    qsizetype start = from;
    // Anything before the first = or ~ must be blank space.
    while (start < to && !isMark(start))
        ++start;
    if (!isBlank(chars, from, start))
        return faultAt(chars[skipBlank(chars, from, start)].line,
                       QStringLiteral("text before the first answer; an answer starts with = or ~"));
    Answers answers;
    while (start < to) {
        // An answer runs up to the next unescaped = or ~, so "~a=b" is two answers, "a" and "b";
        // the author writes "\=" to keep them as one.
        qsizetype end = start + 1;
        while (end < to && !isMark(end))
            ++end;
        const int line = chars[start].line;
        const bool full = chars[start].c == QLatin1Char('=');
        // Set once any answer is marked with =, and never cleared by later answers.
        answers.single = answers.single || full;
        double credit = full ? 100 : 0;
        qsizetype textFrom = skipBlank(chars, start + 1, end);
        // Only a ~ answer takes a weight: "~%50%Paris" gives a credit of 50 and the text "Paris".
        // Without a closing %, the % stays in the text and the credit stays 0.
        if (!full && isSyntax(chars, textFrom, QLatin1Char('%'))) {
            const qsizetype close = findSyntax(chars, QLatin1Char('%'), textFrom + 1, end);
            if (close >= 0) {
                const QString weightText = textOf(chars, textFrom + 1, close).trimmed();
                bool ok = false;
                credit = weightText.toDouble(&ok);
                // "~%half%x" is a fault, since "half" is no number; the whole question fails.
                if (!ok)
                    return faultAt(line, QStringLiteral("the weight %%1% is not a number").arg(weightText));
                textFrom = close + 1;
            }
        }
        const qsizetype hash = findSyntax(chars, QLatin1Char('#'), textFrom, end);
        TextFormat used = format;
        const HtmlText text = richText(chars, textFrom, hash < 0 ? end : hash, format, &used);
        // An answer is a picture alone when it has pictures and no text once Markdown images are
        // removed; for other formats the text itself must be empty, as for
        // "~[markdown]![](a.png)".
        const bool pictureOnly = !text.pictures.isEmpty()
                                 && (used == TextFormat::Markdown ? withoutPictures(text.text) : text.text).isEmpty();
        // Only the first such answer is recorded; its index is the number of answers read before
        // it.
        if (pictureOnly && answers.pictureOnly < 0)
            answers.pictureOnly = answers.choices.size();
        if (text.text.isEmpty() && !pictureOnly)
            return faultAt(line, QStringLiteral("an answer with no text"));
        answers.choices << text.text;
        answers.credits << credit;
        // The feedback runs from the # to the end of the answer, in the same fallback format.
        answers.feedback << (hash < 0 ? QString() : plainText(chars, hash + 1, end, format));
        start = end;
    }
    return answers;
}

bool isTrueFalse(const QString &text, bool *isTrue)
{
    // Trimmed and upper-cased, so "t", "true" and " False " all count.
    const QString upper = text.trimmed().toUpper();
    *isTrue = upper == QLatin1String("T") || upper == QLatin1String("TRUE");
    // *isTrue is always written, and it stays false for F or FALSE and for any text that is
    // neither.
    return *isTrue || upper == QLatin1String("F") || upper == QLatin1String("FALSE");
}

// The state that parseGift carries from block to block and readQuestion fills.
struct Reading {
    Parsed parsed;
    QString folder;
    QString objective; // of the last $CATEGORY:, given to the questions after it
};

// One question: the lines between blank lines, comments left out.
Result<bool> readQuestion(Reading &reading, const QList<QPair<int, QString>> &lines)
{
    // lines is never empty here, since parseGift's finish returns early on an empty block.
    const Chars chars = unescape(lines);
    // Skips are recorded at the first line of the block, not at the line of the part that decides.
    const int line = lines.first().first;
    auto skip = [&](const QString &why) {
        reading.parsed.skipped.append({line, why});
        // Returning true makes a skip a normal outcome rather than a fault of the file.
        return true;
    };

    qsizetype from = skipBlank(chars, 0, chars.size());
    // A title counts only when :: stands right at the first non-blank character; it is passed over
    // and its text is dropped.
    if (findSyntax(chars, QStringLiteral("::"), from, from + 2) == from) {
        const qsizetype close = findSyntax(chars, QStringLiteral("::"), from + 2, chars.size());
        if (close < 0)
            return faultAt(chars[from].line, QStringLiteral("a title ::... that is not closed with ::"));
        from = close + 2;
    }

    qsizetype open = -1;
    // A } met before any { is a fault, even when it appears before the opening brace.
    for (qsizetype i = from; i < chars.size() && open < 0; ++i) {
        if (isSyntax(chars, i, QLatin1Char('}')))
            return faultAt(chars[i].line, QStringLiteral("a } with no { before it"));
        if (isSyntax(chars, i, QLatin1Char('{')))
            open = i;
    }
    if (open < 0) {
        // A block with only a title, or only blank space after it, yields nothing, neither a
        // question nor a skip.
        if (isBlank(chars, from, chars.size()))
            return true;
        return skip(QStringLiteral("a description with no answers: ") + kOnlyChoices);
    }
    qsizetype close = -1;
    // Braces do not nest, so a second { before the } is a fault.
    for (qsizetype i = open + 1; i < chars.size() && close < 0; ++i) {
        if (isSyntax(chars, i, QLatin1Char('{')))
            return faultAt(chars[i].line, QStringLiteral("a { inside the answers; write \\{ for a brace"));
        if (isSyntax(chars, i, QLatin1Char('}')))
            close = i;
    }
    if (close < 0)
        return faultAt(chars[open].line, QStringLiteral("the answers opened with { are not closed with }"));
    // After the block only text may follow, which is checked just below; a further brace is a
    // fault.
    for (qsizetype i = close + 1; i < chars.size(); ++i) {
        if (isSyntax(chars, i, QLatin1Char('{')))
            return faultAt(chars[i].line, QStringLiteral("a second answer block in one question"));
        if (isSyntax(chars, i, QLatin1Char('}')))
            return faultAt(chars[i].line, QStringLiteral("a } with no { before it"));
    }
    // Both sides blank means the block has no question text at all.
    if (isBlank(chars, from, open) && isBlank(chars, close + 1, chars.size()))
        return faultAt(chars[open].line, QStringLiteral("answers with no question text"));
    if (!isBlank(chars, close + 1, chars.size()))
        return skip(QStringLiteral("a missing-word question (text after the answers): ") + kOnlyChoices);

    Question question;
    question.line = line;
    question.objective = reading.objective;
    // The question's own marker, or Moodle, becomes the fallback format of its answers and
    // feedbacks.
    TextFormat format = TextFormat::Moodle;
    const HtmlText text = richText(chars, from, open, TextFormat::Moodle, &format);
    // In Markdown the pictures are taken out of the text; text.pictures still holds them for
    // keepPictures below.
    question.text = format == TextFormat::Markdown ? withoutPictures(text.text) : text.text;

    const qsizetype answersFrom = open + 1;
    // A #### ends the answers and starts the general feedback, which runs to the closing brace.
    const qsizetype general = findSyntax(chars, QStringLiteral("####"), answersFrom, close);
    const qsizetype answersTo = general < 0 ? close : general;
    const QString generalFeedback = general < 0 ? QString() : plainText(chars, general + 4, close, format);

    const qsizetype first = skipBlank(chars, answersFrom, answersTo);
    // The text before the first # is what is tested for T or F.
    const qsizetype hash = findSyntax(chars, QLatin1Char('#'), first, answersTo);
    bool isTrue = false;
    Answers answers;
    // An empty block, "{}", is an essay question.
    if (first == answersTo)
        return skip(QStringLiteral("an essay question: ") + kOnlyChoices);
    // A block opening with # is a numerical question, such as "{#42}".
    if (isSyntax(chars, first, QLatin1Char('#')))
        return skip(QStringLiteral("a numerical question: ") + kOnlyChoices);
    // Any ~ makes the block multiple choice, so "{=a ~b}" is read as one; "{=a}" alone falls
    // through to the short-answer skip.
    if (findSyntax(chars, QLatin1Char('~'), first, answersTo) >= 0) {
        Result<Answers> mc = multipleChoice(chars, first, answersTo, format);
        if (!mc)
            return Failure{mc.error()};
        answers = *mc;
    } else if (findSyntax(chars, QStringLiteral("->"), first, answersTo) >= 0
               && findSyntax(chars, QLatin1Char('='), first, answersTo) >= 0) {
        return skip(QStringLiteral("a matching question: ") + kOnlyChoices);
    } else if (isTrueFalse(textOf(chars, first, hash < 0 ? answersTo : hash), &isTrue)) {
        answers = trueFalse(chars, first, answersTo, isTrue, format);
    } else {
        return skip(QStringLiteral("a short-answer question: ") + kOnlyChoices);
    }

    // A single answer that is a picture alone skips the whole question, reported with the answer's
    // number from 1.
    if (answers.pictureOnly >= 0) {
        reading.parsed.skipped.append(pictureOnlyChoice(line, answers.pictureOnly + 1));
        return true;
    }
    // The question text may be empty only after its pictures were removed; such a question is
    // skipped.
    if (question.text.isEmpty())
        return skip(QStringLiteral("a picture with no question text"));
    QList<Skipped> remarks;
    QList<Offer> offers;
    // Every picture the question text names is offered from the file's folder; a failure of
    // keepPictures makes the whole question a fault.
    for (const QString &picture : text.pictures)
        offers.append(namedPicture(reading.folder, picture));
    if (Result<void> kept = keepPictures(question, offers, line, remarks); !kept)
        return Failure{kept.error()};
    // Media other than pictures are left out of the question and only noted as remarks.
    for (const QString &source : text.media)
        remarks.append(mediaLeftOut(line, source));
    question.choices = answers.choices;
    question.right = answers.right;
    // Credits exist only for multiple choice; keyOf turns them into the right answers, or into a
    // reason to skip, or adds a remark.
    if (!answers.credits.isEmpty()) {
        const Key key = keyOf(answers.credits, answers.single);
        if (!key.skip.isEmpty())
            return skip(key.skip);
        question.right = key.right;
        if (!key.remark.isEmpty())
            remarks.append({line, key.remark});
    }
    // The feedbacks are kept only as the explanation, with each answer's feedback on its own line.
    question.explanation = explanationOf(generalFeedback, answers.choices, answers.feedback);
    reading.parsed.questions.append(question);
    // Remarks join the parsed result only once the question is kept, so a skipped question leaves
    // none.
    reading.parsed.remarks.append(remarks);
    return true;
}

// ---- Writing ----

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    // "a=b" becomes "a\=b" and a newline becomes "\n", so the whole text stays on one line;
    // carriage returns are dropped.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            continue;
        else if (QStringLiteral("\\~=#{}:").contains(c))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

// An answer or feedback that itself starts like a format marker keeps it as text.
QString escapedPart(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An answer that starts with "[" gets "[plain]" first, so "[x] y" is read back as "[x] y" and
    // not as a marker.
    return (trimmed.startsWith(QLatin1Char('[')) ? QStringLiteral("[plain]") : QString()) + escaped(trimmed);
}

// A file name for the picture of question number that Markdown and GIFT can
// carry as written and that no earlier picture of the file has taken.
QString pictureFileName(const Question &question, int number, QSet<QString> &taken)
{
    // Any character other than a letter, digit, dot, underscore or hyphen becomes "_": "my
    // pic.png" gives "my_pic.png".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    // fileName drops any folder part of the stored name.
    QString name = QFileInfo(question.pictureName).fileName().replace(unsafe, QStringLiteral("_"));
    // An empty or dot-leading name is replaced by the question number, as "q3" for the third
    // question.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("q%1").arg(number);
    // A name without an extension gets one from pictureExtension.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + pictureExtension(name, question.picture);
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix();
    // Names are compared in lower case, so "A.png" after "a.png" becomes "A-2.png". The bound
    // keeps the loop finite: it allows more numbered names than are taken, so one of them is free.
    for (int n = 2; taken.contains(name.toLower()) && n <= int(taken.size()) + 2; ++n)
        name = QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(suffix);
    taken.insert(name.toLower());
    return name;
}

QString weightText(double percent)
{
    // Five decimals, then trailing zeros and a bare dot are removed: 50 gives "50", and 100/3
    // gives "33.33333".
    QString text = QString::number(percent, 'f', 5);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

Result<Parsed> parseGift(const QByteArray &content, const QString &folder)
{
    // The byte order mark is dropped and every line ending becomes "\n" before splitting, so line
    // numbers count the same for any ending.
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));

    Reading reading;
    reading.folder = folder;
    Faults faults;
    QList<QPair<int, QString>> question;
    // A fault spoils its question only: the next one is read on.
    auto finish = [&] {
        if (question.isEmpty())
            return;
        if (Result<bool> read = readQuestion(reading, question); !read)
            faults.add(read.error());
        question.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const QString trimmed = line.trimmed();
        // A comment line is passed over without ending the block it stands in.
        if (trimmed.startsWith(QStringLiteral("//")))
            continue;
        if (trimmed.isEmpty()) {
            finish();
            continue;
        }
        // A category counts only between blocks; "$CATEGORY: $course$/top/Networks" sets the
        // objective "Networks", while the same line inside a block stays question text.
        if (question.isEmpty() && trimmed.startsWith(QStringLiteral("$CATEGORY:"))) {
            reading.objective = objectiveOfCategory(trimmed.mid(10));
            continue;
        }
        // Line numbers count from 1 and include blank and comment lines.
        question.append({int(i) + 1, line});
    }
    // The last block has no blank line after it and is read here.
    finish();
    // The questions come back only when no block had a fault; otherwise every fault does.
    return faults.result(std::move(reading.parsed));
}

Result<QByteArray> writeGift(const QList<Question> &questions, const QString &folder)
{
    QString out;
    QSet<QString> taken;
    // category starts empty, so questions without an objective before any other get no $CATEGORY:
    // line.
    QString category; // the objective of the $CATEGORY: written last; none before the first
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const Question &question = questions[i];
        const int number = int(i) + 1;
        // A question with no choices stops the whole export.
        if (question.choices.isEmpty())
            return Failure{QStringLiteral("Question %1 has no choices; GIFT cannot hold it.").arg(number)};
        if (question.objective != category) {
            category = question.objective;
            // The category is written only when the objective changes from the question before.
            out += QStringLiteral("$CATEGORY: %1\n\n").arg(categoryOfObjective(category));
        }

        // [plain] makes the text read back as written, with no Moodle or HTML meaning.
        QString text = QStringLiteral("[plain]") + escaped(question.text.trimmed());
        if (!question.picture.isEmpty()) {
            const QString name = pictureFileName(question, number, taken);
            const QString path = QDir(folder).filePath(name);
            QFile file(path);
            // A missing folder, a short write or a failed flush stops the export with the path and
            // the file's error.
            if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)
                || file.write(question.picture) != question.picture.size() || !file.flush())
                return Failure{QStringLiteral("%1: the picture cannot be written: %2").arg(path, file.errorString())};
            // With a picture the text turns to Markdown: the image, then an escaped line break,
            // then the text.
            text = QStringLiteral("[markdown]![](%1)\\n").arg(name) + escaped(question.text.trimmed());
        }
        // The title is the question's number, as "::Q1::", with the answers in a block on the
        // following lines.
        out += QStringLiteral("::Q%1:: %2 {\n").arg(number).arg(text);

        qsizetype rightCount = 0;
        for (qsizetype c = 0; c < question.choices.size(); ++c)
            rightCount += question.right.value(c) ? 1 : 0;
        const qsizetype wrongCount = question.choices.size() - rightCount;
        // Only the exact choices "True" and "False" with one right answer are written as T or F.
        const bool trueFalse =
            question.choices == QStringList{QStringLiteral("True"), QStringLiteral("False")} && rightCount == 1;
        if (trueFalse) {
            out += question.right.value(0) ? QStringLiteral("    T\n") : QStringLiteral("    F\n");
        } else {
            // One right answer among wrong ones is = and ~; otherwise weights mark the right ones.
            const bool weighted = !(rightCount == 1 && wrongCount > 0);
            // Weighted right answers share 100 equally and wrong ones take -100: two right of four
            // give "~%50%" twice and "~%-100%" twice. With no right answer, qMax avoids a division
            // by zero.
            const QString rightWeight =
                QLatin1Char('%') + weightText(100.0 / qMax<qsizetype>(rightCount, 1)) + QLatin1Char('%');
            for (qsizetype c = 0; c < question.choices.size(); ++c) {
                const bool right = question.right.value(c);
                const QString choice = escapedPart(question.choices[c]);
                QString mark;
                if (!weighted)
                    mark = right ? QStringLiteral("=") : QStringLiteral("~");
                else
                    mark = QLatin1Char('~') + (right ? rightWeight : QStringLiteral("%-100%"));
                // Unweighted, a wrong answer that starts with "%" would be read as a weight, so
                // "%0%" is put first: "~%0%%5 off".
                if (!right && !weighted && choice.startsWith(QLatin1Char('%')))
                    mark += QStringLiteral("%0%");
                out += QStringLiteral("    ") + mark + choice + QLatin1Char('\n');
            }
        }
        // The explanation becomes the general feedback after ####, with [plain] if it starts with
        // "[".
        if (!question.explanation.trimmed().isEmpty())
            out += QStringLiteral("    ####") + escapedPart(question.explanation) + QLatin1Char('\n');
        out += QStringLiteral("}\n\n");
    }
    return out.toUtf8();
}

namespace {

class GiftFormat final : public Format
{
public:
    QString name() const override { return QStringLiteral("GIFT"); }
    QString shortName() const override { return QStringLiteral("gift"); }
    QStringList extensions() const override { return {QStringLiteral("gift")}; }
    // An answer block: "{=", "{~" or "{T}".
    Sign sign(const QByteArray &content) const override
    {
        // A brace followed, before any }, by = or ~; other formats' texts can hold this too, so it
        // is only Weak.
        static const QRegularExpression choices(QStringLiteral("\\{[^}]*[=~]"),
                                                QRegularExpression::DotMatchesEverythingOption);
        // A T or F alone in a block, closed by } or followed by a feedback #.
        static const QRegularExpression trueFalse(QStringLiteral("\\{\\s*(T|F|TRUE|FALSE)\\s*[#}]"));
        const QString text = QString::fromUtf8(content);
        return choices.match(text).hasMatch() || trueFalse.match(text).hasMatch() ? Sign::Weak : Sign::None;
    }
    Result<Parsed> read(const QByteArray &content, const QString &folder) const override
    {
        return parseGift(content, folder);
    }
    bool canWrite() const override { return true; }
    Result<QByteArray> write(const QList<Question> &questions, const QString &folder) const override
    {
        return writeGift(questions, folder);
    }
};

} // namespace

const Format &giftFormat()
{
    // One instance for the whole run; formatList keeps its address.
    static const GiftFormat format;
    return format;
}

} // namespace formats
