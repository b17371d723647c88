#include "formats/Markdown.h"
#include "formats/Faults.h"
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

// Turns the lines of a question into its text, its pictures taken out: the
// first one that can be had is its exhibit, the others are told in remarks.
// Fails when a picture it names is missing.
Result<Question> makeQuestion(QList<TextLine> lines, const QString &folder, QList<Skipped> &remarks)
{
    Question question;
    question.line = lines.isEmpty() ? 0 : lines.first().number;
    QList<Offer> offers;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).code)
            continue;
        const QList<MarkdownImage> images = markdownImages(lines.at(i).text);
        for (const MarkdownImage &image : images) {
            offers.append(namedPicture(folder, image.target));
            offers.last().line = lines.at(i).number;
        }
        if (images.isEmpty())
            continue;
        QString &text = lines[i].text;
        text = withoutImages(text, images);
        if (text.trimmed().isEmpty()) {
            // A picture on a line of its own leaves no gap behind.
            lines.removeAt(i);
            const bool blankBefore = i == 0 || lines.at(i - 1).text.isEmpty();
            if (i < lines.size() && lines.at(i).text.isEmpty() && blankBefore)
                lines.removeAt(i);
            --i;
        }
    }
    if (Result<void> kept = keepPictures(question, offers, question.line, remarks); !kept)
        return Failure{kept.error()};

    QStringList texts;
    for (const TextLine &line : std::as_const(lines))
        texts.append(line.text);
    question.text = texts.join(QLatin1Char('\n')).trimmed();
    return question;
}

} // namespace

// Where the pictures of a text are, outside its code spans. A code span runs
// from a run of backticks to the next run of the same length; a run with none
// after it is plain text.
QList<MarkdownImage> markdownImages(const QString &line)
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

    QList<MarkdownImage> images;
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
                QString target = match.captured(1);
                if (target.startsWith(QLatin1Char('<')))
                    target = target.mid(1, target.size() - 2);
                images.append({i, match.capturedLength(), target});
                i += match.capturedLength();
                continue;
            }
        }
        ++i;
    }
    return images;
}

QString withoutImages(QString line, const QList<MarkdownImage> &images)
{
    for (qsizetype k = images.size() - 1; k >= 0; --k) {
        const qsizetype start = images.at(k).start;
        qsizetype length = images.at(k).length;
        // "see ![](a.png) here" becomes "see here".
        if (start > 0 && line.at(start - 1) == QLatin1Char(' ') && start + length < line.size()
            && line.at(start + length) == QLatin1Char(' '))
            ++length;
        line.remove(start, length);
    }
    return withoutTrailingSpace(line);
}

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

    Faults faults;
    auto finishQuestion = [&] {
        QList<Skipped> remarks;
        Result<Question> question = makeQuestion(questionLines, folder, remarks);
        qsizetype pictureOnly = -1;
        for (qsizetype c = 0; c < choices.size() && pictureOnly < 0; ++c) {
            const QList<MarkdownImage> images = markdownImages(choices.at(c));
            if (!images.isEmpty() && withoutImages(choices.at(c), images).trimmed().isEmpty())
                pictureOnly = c;
        }
        if (!question) {
            faults.add(question.error());
        } else if (pictureOnly >= 0) {
            parsed.skipped.append(pictureOnlyChoice(question->line, pictureOnly + 1));
        } else {
            for (const QString &choice : std::as_const(choices))
                question->choices.append(choice.trimmed());
            question->right = right;
            parsed.questions.append(*question);
            parsed.remarks.append(remarks);
        }
        questionLines.clear();
        choices.clear();
        right.clear();
    };

    // A paragraph of pictures alone after the choices, which no text of a
    // next question follows, is its question's: the index of the line after
    // it, or -1.
    auto picturesAfterChoices = [&](qsizetype from) -> qsizetype {
        qsizetype end = from;
        while (end < lines.size() && isImageOnly(lines.at(end)))
            ++end;
        if (end == from)
            return -1;
        qsizetype next = end;
        while (next < lines.size() && lines.at(next).trimmed().isEmpty())
            ++next;
        if (next < lines.size() && (checkboxPattern().match(lines.at(next)).hasMatch() || next == end))
            return -1;
        return end;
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
            if (const qsizetype end = blankInChoices && !indented ? picturesAfterChoices(i) : -1; end >= 0) {
                questionLines.append({number, QString()});
                for (; i < end; ++i)
                    questionLines.append({int(i) + 1, lines.at(i).trimmed()});
                continue;
            }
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
            finishQuestion();
        }

        if (box.hasMatch()) {
            if (candidate.isEmpty()) {
                faults.add(faultAt(number, QStringLiteral("a checklist with no question before it")).message);
                while (i < lines.size() && checkboxPattern().match(lines.at(i)).hasMatch())
                    ++i;
                continue;
            }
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

    if (!questionLines.isEmpty())
        finishQuestion();
    return faults.result(std::move(parsed));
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
