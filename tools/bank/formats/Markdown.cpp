#include "formats/Markdown.h"
#include "formats/Lines.h"
#include "formats/Picture.h"

#include <QHash>
#include <QRegularExpression>

namespace formats {

namespace {

qsizetype indentOf(const QString &line)
{
    qsizetype indent = 0;
    while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
        ++indent;
    return indent;
}

// Up to n leading spaces removed.
QString dedented(const QString &line, qsizetype n)
{
    return line.mid(std::min(indentOf(line), n));
}

QString withoutTrailingSpace(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

const QRegularExpression &headingPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^ {0,3}#{1,6}(?:\\s+(.*?))?(?:\\s+#+)?\\s*$"));
    return pattern;
}

const QRegularExpression &checkboxPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^( {0,3}[-*+]\\s+)\\[([ xX])\\](?:\\s+(.*))?$"));
    return pattern;
}

const QRegularExpression &listItemPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^ {0,3}(?:[-*+]|\\d{1,9}[.)])(?:\\s|$)"));
    return pattern;
}

const QRegularExpression &breakPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^ {0,3}(?:([-*_])(?:\\s*\\1){2,}|=+)\\s*$"));
    return pattern;
}

const QRegularExpression &fencePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^( {0,3})(`{3,}|~{3,})"));
    return pattern;
}

const QRegularExpression &imagePattern()
{
    static const QRegularExpression pattern(QStringLiteral("!\\[[^\\]]{0,500}\\]\\(\\s*(<[^>]{1,500}>|[^\\s)]{1,500})"
                                                           "(?:\\s+(?:\"[^\"]{0,500}\"|'[^']{0,500}'))?\\s*\\)"));
    return pattern;
}

bool isImageOnly(const QString &line)
{
    const QString trimmed = line.trimmed();
    const QRegularExpressionMatch match = imagePattern().match(trimmed);
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == trimmed.size();
}

// A line of a question's text; lines of a fenced code block are kept as
// written and never searched for pictures.
struct TextLine {
    int number = 0;
    QString text;
    bool code = false;
};

// The fenced code block opening at lines[start], as text lines (fences
// included), and the index of the line after it. An unclosed block runs to
// the end of the file.
qsizetype readFence(const QStringList &lines, qsizetype start, qsizetype baseIndent, QList<TextLine> &into)
{
    const QString first = dedented(lines.at(start), baseIndent);
    const QRegularExpressionMatch open = fencePattern().match(first);
    const qsizetype indent = open.captured(1).size();
    const QString fence = open.captured(2);
    into.append({int(start) + 1, withoutTrailingSpace(first.mid(indent)), true});
    qsizetype i = start + 1;
    for (; i < lines.size(); ++i) {
        const QString line = dedented(lines.at(i), baseIndent);
        into.append({int(i) + 1, withoutTrailingSpace(dedented(line, indent)), true});
        const QString trimmed = line.trimmed();
        if (indentOf(line) <= 3 && trimmed.startsWith(fence) && trimmed.count(fence.at(0)) == trimmed.size())
            return i + 1;
    }
    return i;
}

// A picture "![alt](target)" in a line of text.
struct Image {
    qsizetype start = 0;
    qsizetype length = 0;
    QString target;
};

// Where the pictures of a line are, outside its code spans. A code span runs
// from a run of backticks to the next run of the same length; a run with none
// after it is plain text.
QList<Image> imagesOf(const QString &line)
{
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype closedBy = -1; // the index of the run that closes it
    };
    QList<Run> runs;
    for (qsizetype i = 0; i < line.size();) {
        qsizetype end = i;
        while (end < line.size() && line.at(end) == QLatin1Char('`'))
            ++end;
        if (end > i)
            runs.append({i, end - i});
        i = end > i ? end : i + 1;
    }
    QHash<qsizetype, qsizetype> nextOfLength;
    for (qsizetype r = runs.size() - 1; r >= 0; --r) {
        runs[r].closedBy = nextOfLength.value(runs.at(r).length, -1);
        nextOfLength.insert(runs.at(r).length, r);
    }

    QList<Image> images;
    qsizetype run = 0;
    qsizetype i = 0;
    while (i < line.size()) {
        while (run < runs.size() && runs.at(run).start < i)
            ++run;
        if (run < runs.size() && runs.at(run).start == i) {
            const Run &opening = runs.at(run);
            const Run &closing = opening.closedBy < 0 ? opening : runs.at(opening.closedBy);
            i = closing.start + closing.length;
            continue;
        }
        if (line.at(i) == QLatin1Char('!')) {
            // Matched on a window that holds the longest image the pattern
            // allows, not on the rest of the line, so a line of many "!" stays quick.
            const QRegularExpressionMatch match = imagePattern().match(
                line.mid(i, 2100), 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch()) {
                images.append({i, match.capturedLength(), match.captured(1)});
                i += match.capturedLength();
                continue;
            }
        }
        ++i;
    }
    return images;
}

// Turns the lines of a question into its text, its picture taken out and
// read. Fails when the picture cannot be read; sets skip when the question
// shows more than one picture.
Result<Question> makeQuestion(QList<TextLine> lines, const QString &folder, bool *skip)
{
    Question question;
    question.line = lines.isEmpty() ? 0 : lines.first().number;
    *skip = false;

    qsizetype pictureLine = -1;
    Image picture;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).code)
            continue;
        const QList<Image> images = imagesOf(lines.at(i).text);
        if (images.isEmpty())
            continue;
        if (pictureLine >= 0 || images.size() > 1) {
            *skip = true;
            return question;
        }
        pictureLine = i;
        picture = images.first();
    }

    if (pictureLine >= 0) {
        QString name = picture.target;
        if (name.startsWith(QLatin1Char('<')))
            name = name.mid(1, name.size() - 2);
        const int number = lines.at(pictureLine).number;
        Result<Picture> read = readPicture(folder, name);
        if (!read || read->bytes.isEmpty())
            return faultAt(number, QStringLiteral("the picture \"%1\" cannot be read").arg(name));
        question.picture = std::move(read->bytes);
        question.pictureName = read->fileName;

        QString &text = lines[pictureLine].text;
        const qsizetype start = picture.start;
        qsizetype length = picture.length;
        // "see ![](a.png) here" becomes "see here".
        if (start > 0 && text.at(start - 1) == QLatin1Char(' ') && start + length < text.size()
            && text.at(start + length) == QLatin1Char(' ')) {
            ++length;
        }
        text.remove(start, length);
        text = withoutTrailingSpace(text);
        if (text.trimmed().isEmpty()) {
            // A picture on a line of its own leaves no gap behind.
            lines.removeAt(pictureLine);
            const bool blankBefore = pictureLine == 0 || lines.at(pictureLine - 1).text.isEmpty();
            if (pictureLine < lines.size() && lines.at(pictureLine).text.isEmpty() && blankBefore)
                lines.removeAt(pictureLine);
        }
    }

    QStringList texts;
    for (const TextLine &line : std::as_const(lines))
        texts.append(line.text);
    question.text = texts.join(QLatin1Char('\n')).trimmed();
    return question;
}

} // namespace

Result<Parsed> parseMarkdown(const QByteArray &content, const QString &folder)
{
    const QStringList lines = linesOf(content);
    Parsed parsed;

    // The text that would become a question if a checklist followed it, and
    // whether the next line of text still belongs to it (no blank line yet).
    QList<TextLine> candidate;
    bool open = false;
    // The question whose choices are being read.
    QList<TextLine> questionLines;
    QStringList choices;
    QList<bool> right;
    qsizetype choiceIndent = 0;
    bool blankInChoices = false;
    bool inOtherList = false;

    auto finishQuestion = [&]() -> Result<void> {
        bool skip = false;
        Result<Question> question = makeQuestion(questionLines, folder, &skip);
        if (!question)
            return Failure{question.error()};
        if (skip) {
            parsed.skipped.append(
                {questionLines.first().number, QStringLiteral("the question shows more than one picture")});
        } else {
            for (const QString &choice : std::as_const(choices))
                question->choices.append(choice.trimmed());
            question->right = right;
            parsed.questions.append(*question);
        }
        questionLines.clear();
        choices.clear();
        right.clear();
        return {};
    };

    qsizetype i = 0;
    while (i < lines.size()) {
        const QString &line = lines.at(i);
        const int number = int(i) + 1;
        const bool blank = line.trimmed().isEmpty();
        const QRegularExpressionMatch box = checkboxPattern().match(line);

        if (!questionLines.isEmpty()) {
            if (box.hasMatch()) {
                choices.append(box.captured(3).trimmed());
                right.append(box.captured(2) != QLatin1String(" "));
                choiceIndent = box.captured(1).size();
                blankInChoices = false;
                ++i;
                continue;
            }
            if (blank) {
                blankInChoices = true;
                ++i;
                continue;
            }
            // Lines indented under a choice, or running on from it, continue its text.
            const bool indented = indentOf(line) >= std::min<qsizetype>(choiceIndent, 2);
            const bool lazy = !blankInChoices && !listItemPattern().match(line).hasMatch()
                              && !headingPattern().match(line).hasMatch() && !breakPattern().match(line).hasMatch()
                              && !fencePattern().match(line).hasMatch();
            if (indented || lazy) {
                QString &choice = choices.last();
                if (blankInChoices)
                    choice.append(QLatin1Char('\n'));
                const QString unindented = dedented(line, choiceIndent);
                if (fencePattern().match(unindented).hasMatch()) {
                    QList<TextLine> code;
                    i = readFence(lines, i, choiceIndent, code);
                    for (const TextLine &codeLine : std::as_const(code))
                        choice.append(QLatin1Char('\n') + codeLine.text);
                } else {
                    choice.append(QLatin1Char('\n') + withoutTrailingSpace(unindented.trimmed()));
                    ++i;
                }
                blankInChoices = false;
                continue;
            }
            const Result<void> finished = finishQuestion();
            if (!finished)
                return Failure{finished.error()};
        }

        if (box.hasMatch()) {
            if (candidate.isEmpty())
                return faultAt(number, QStringLiteral("a checklist with no question before it"));
            questionLines = candidate;
            candidate.clear();
            open = false;
            inOtherList = false;
            continue; // read again as the question's first choice
        }
        if (blank) {
            open = false;
            ++i;
            continue;
        }
        if (inOtherList) {
            // The items of a plain list and what runs on under them are no question.
            const bool interrupts = headingPattern().match(line).hasMatch() || fencePattern().match(line).hasMatch();
            if (listItemPattern().match(line).hasMatch() || indentOf(line) >= 2 || (open && !interrupts)) {
                open = true;
                ++i;
                continue;
            }
            inOtherList = false;
        }
        if (fencePattern().match(line).hasMatch()) {
            // A code block belongs to the text before it, even past a blank line.
            if (!candidate.isEmpty() && !open)
                candidate.append({number, QString()});
            i = readFence(lines, i, 0, candidate);
            open = true;
            continue;
        }
        const QRegularExpressionMatch heading = headingPattern().match(line);
        if (heading.hasMatch()) {
            candidate = {{number, heading.captured(1).trimmed()}};
            open = true;
            ++i;
            continue;
        }
        if (breakPattern().match(line).hasMatch()) {
            open = false;
            ++i;
            continue;
        }
        if (listItemPattern().match(line).hasMatch()) {
            candidate.clear();
            open = true;
            inOtherList = true;
            ++i;
            continue;
        }
        if (!open && !(isImageOnly(line) && !candidate.isEmpty()))
            candidate.clear();
        else if (!open)
            candidate.append({number, QString()}); // a picture below the question
        candidate.append({number, line.trimmed()});
        open = true;
        ++i;
    }

    if (!questionLines.isEmpty()) {
        const Result<void> finished = finishQuestion();
        if (!finished)
            return Failure{finished.error()};
    }
    return parsed;
}

namespace {

class MarkdownFormat final : public Format
{
public:
    QString name() const override { return QStringLiteral("Markdown"); }
    QString shortName() const override { return QStringLiteral("markdown"); }
    QStringList extensions() const override { return {QStringLiteral("md"), QStringLiteral("markdown")}; }
    // A checklist item: "- [x] ".
    Sign sign(const QByteArray &content) const override
    {
        static const QRegularExpression item(QStringLiteral("^\\s*[-*+] \\[[ xX]\\] "),
                                             QRegularExpression::MultilineOption);
        return item.match(QString::fromUtf8(content)).hasMatch() ? Sign::Strong : Sign::None;
    }
    Result<Parsed> read(const QByteArray &content, const QString &folder) const override
    {
        return parseMarkdown(content, folder);
    }
};

} // namespace

const Format &markdownFormat()
{
    static const MarkdownFormat format;
    return format;
}

} // namespace formats
