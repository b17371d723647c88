/*
 * Reads Aiken text, where a question is its text lines, then lettered choices, then an ANSWER line
 * naming one letter. A single pass over the lines builds a Pending question, and each ANSWER line
 * adds it to parsed or drops it. Each fault is told once, at the line it concerns. A faulty
 * question is still read to its end so its remaining lines don't raise more faults. AikenFormat
 * offers this parser under the Format interface, together with a check on content for answer
 * lines.
 */
#include "formats/Aiken.h"
#include "formats/Faults.h"
#include "formats/Lines.h"

#include <QRegularExpression>

namespace formats {

namespace {

// The question being read: its text lines, then its choices with their letters.
struct Pending {
    // line is the 1-based line of the question's first text, and 0 means no question has started.
    // blankAfterText means a blank line came after text and before the next text line. letters and
    // choices are parallel lists.
    int line = 0;
    QStringList text;
    bool blankAfterText = false;
    QList<QChar> letters;
    QStringList choices;
    bool faulty = false; // a fault was told; the question is read to its end, not added

    bool started() const { return line > 0; }
};

} // namespace

Result<Parsed> parseAiken(const QByteArray &content)
{
    // A choice is a capital letter with ) or ., then either whitespace and text or nothing. So A)
    // Paris and B. are choices, while a) x and A)x read as text. The answer pattern ignores case.
    static const QRegularExpression choicePattern(QStringLiteral("^([A-Z])[).](?:\\s+(.*))?$"));
    static const QRegularExpression answerPattern(QStringLiteral("^ANSWER\\s*:\\s*(.*)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = linesOf(content);
    Parsed parsed;
    Faults faults;
    Pending pending;
    const QString noAnswer = QStringLiteral("the question has no ANSWER line");
    auto fault = [&](int line, const QString &what) { faults.add(faultAt(line, what).message); };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const QString trimmed = lines.at(i).trimmed();
        if (trimmed.isEmpty()) {
            // Blank lines separate questions; inside a question's text they
            // keep its paragraphs apart.
            if (pending.started() && pending.choices.isEmpty())
                pending.blankAfterText = true;
            continue;
        }

        // ANSWER is tested before choices and text, so any line of this shape closes the question,
        // even one inside its text.
        const QRegularExpressionMatch answer = answerPattern.match(trimmed);
        if (answer.hasMatch()) {
            if (!pending.started()) {
                fault(number, QStringLiteral("an ANSWER line without a question"));
                continue;
            }
            const QString letter = answer.captured(1).trimmed().toUpper();
            // Only a single letter is looked up, and it is uppercased first, so answer: b finds
            // choice B while BC or an empty answer gives -1.
            const qsizetype index = letter.size() == 1 ? pending.letters.indexOf(letter.at(0)) : -1;
            if (index < 0 && !pending.faulty) {
                fault(number, QStringLiteral("ANSWER \"%1\" names none of the question's choices")
                                  .arg(answer.captured(1).trimmed()));
            }
            // An unknown letter or a faulty question drops the question. pending is reset either
            // way, so the next line starts afresh.
            if (index < 0 || pending.faulty) {
                pending = Pending{};
                continue;
            }
            Question question;
            question.line = pending.line;
            question.text = pending.text.join(QLatin1Char('\n')).trimmed();
            question.choices = pending.choices;
            for (qsizetype c = 0; c < pending.choices.size(); ++c)
                question.right.append(c == index);
            parsed.questions.append(question);
            pending = Pending{};
            continue;
        }

        const QRegularExpressionMatch choice = choicePattern.match(trimmed);
        if (choice.hasMatch()) {
            // A choice with no question before it starts a faulty question at this line. Its other
            // choices and its ANSWER are then swallowed without more faults.
            if (!pending.started()) {
                fault(number, QStringLiteral("a choice without a question"));
                pending.line = number;
                pending.faulty = true;
            }
            const QChar letter = choice.captured(1).at(0);
            // A repeated letter is still appended, so a later ANSWER finds the first of the two.
            if (pending.letters.contains(letter)) {
                fault(number, QStringLiteral("the question has two choices %1").arg(letter));
                pending.faulty = true;
            }
            pending.letters.append(letter);
            pending.choices.append(choice.captured(2).trimmed());
            continue;
        }

        // Text after the choices would start the next question, but this
        // one has not been answered yet.
        if (!pending.choices.isEmpty()) {
            if (!pending.faulty)
                fault(pending.line, noAnswer);
            pending = Pending{};
        }
        if (!pending.started())
            pending.line = number;
        else if (pending.blankAfterText)
            pending.text.append(QString());
        pending.blankAfterText = false;
        pending.text.append(withoutTrailingSpace(lines.at(i)));
    }

    // Input that ends mid-question has no ANSWER for it.
    if (pending.started() && !pending.faulty)
        fault(pending.line, noAnswer);
    return faults.result(std::move(parsed));
}

namespace {

class AikenFormat final : public Format
{
public:
    QString name() const override { return QStringLiteral("Aiken"); }
    QString shortName() const override { return QStringLiteral("aiken"); }
    QStringList extensions() const override { return {QStringLiteral("aiken")}; }
    // An answer line: "ANSWER: B".
    Sign sign(const QByteArray &content) const override
    {
        // A line holding only ANSWER: and one letter, matched case-sensitively on any line, marks
        // the content as Fair, and anything else as None.
        static const QRegularExpression answer(QStringLiteral("^\\s*ANSWER\\s*:\\s*[A-Za-z]\\s*$"),
                                               QRegularExpression::MultilineOption);
        return answer.match(QString::fromUtf8(content)).hasMatch() ? Sign::Fair : Sign::None;
    }
    Result<Parsed> read(const QByteArray &content, const QString &) const override { return parseAiken(content); }
};

} // namespace

const Format &aikenFormat()
{
    // One instance is built on the first call and returned by reference thereafter.
    static const AikenFormat format;
    return format;
}

} // namespace formats
