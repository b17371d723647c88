/*
 * Keeps the candidate's exam options in range, derives time limits and readable summaries from
 * them, and converts them to and from the seven values the added tables store. storedValues and
 * fromStored share one fixed order: questions, minutes, untimed, extra time, shuffle, study mode,
 * hidden clock. fromRow relies on that order when it reads seven columns from firstColumn.
 */
#include "core/exam/ExamOptions.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <iterator>

ExamOptions ExamOptions::checked() const
{
    ExamOptions kept = *this;
    // Only the count, the minutes and the extra time are corrected; the flags pass through as they
    // are. Example: 3 questions become 5, 0 minutes become 1, and an extraTimePercent of 30
    // becomes 0.
    kept.questions = std::clamp(questions, kFewestQuestions, kExamQuestions);
    kept.minutes = std::clamp(minutes, 1, 24 * 60);
    if (std::find(std::begin(kExtraTimePercents), std::end(kExtraTimePercents), extraTimePercent)
        == std::end(kExtraTimePercents))
        kept.extraTimePercent = 0;
    return kept;
}

namespace examoptions {

int scaledMinutes(int questions)
{
    // Adding 59 before the division rounds up: 7 questions give 630 seconds, and (630 + 59) / 60 =
    // 11 minutes. The 64-bit product keeps a large count from overflowing int.
    return int((qint64(questions) * kSecondsPerQuestion + 59) / 60);
}

QString differences(const ExamOptions &options)
{
    const ExamOptions standard;
    QStringList parts;
    if (options.questions != standard.questions)
        parts << QStringLiteral("%1 questions").arg(options.questions);
    if (options.untimed)
        parts << QStringLiteral("no time limit");
    else if (options.minutes != standard.minutes)
        parts << QStringLiteral("%1 minutes").arg(options.minutes);
    // Extra time means nothing without a limit, so it is left out for an untimed exam: untimed
    // with 25 % extra gives only "no time limit".
    if (!options.untimed && options.extraTimePercent != 0)
        parts << QStringLiteral("extra time %1 %").arg(options.extraTimePercent);
    if (options.shuffle)
        parts << QStringLiteral("choices shuffled");
    if (options.studyMode)
        parts << QStringLiteral("study mode");
    if (options.hideClock)
        parts << QStringLiteral("clock hidden");
    return parts.join(QStringLiteral(", "));
}

QString describeExam(const ExamOptions &options, QuestionSet set)
{
    QStringList parts;
    // QuestionSet::Drawn adds no words, so a drawn exam with default options gives an empty
    // string.
    if (set == QuestionSet::Missed)
        parts << QStringLiteral("missed questions");
    else if (set == QuestionSet::Due)
        parts << QStringLiteral("due questions");
    if (const QString differing = differences(options); !differing.isEmpty())
        parts << differing;
    return parts.join(QStringLiteral(", "));
}

QVariantList storedValues(const ExamOptions &options)
{
    return {options.questions, options.minutes,   options.untimed,  options.extraTimePercent,
            options.shuffle,   options.studyMode, options.hideClock};
}

// A Null (an attempt stored before the options were) reads as the default.
ExamOptions fromStored(const QVariantList &values)
{
    ExamOptions options;
    // An index past the end of a shorter list reads as a null QVariant, so the missing trailing
    // values take the defaults just as stored Nulls do.
    const auto at = [&](int k) { return k < values.size() ? values[k] : QVariant(); };
    const auto number = [&](int k, int fallback) { return at(k).isNull() ? fallback : at(k).toInt(); };
    options.questions = number(0, options.questions);
    options.minutes = number(1, options.minutes);
    options.untimed = number(2, 0) != 0;
    options.extraTimePercent = number(3, 0);
    options.shuffle = number(4, 0) != 0;
    options.studyMode = number(5, 0) != 0;
    options.hideClock = number(6, 0) != 0;
    return options;
}

ExamOptions fromRow(const QSqlQuery &row, int firstColumn)
{
    QVariantList values;
    // Seven columns, one for each stored option, in the order fromStored reads them.
    for (int column = firstColumn; column < firstColumn + 7; ++column)
        values.append(row.value(column));
    return fromStored(values);
}

} // namespace examoptions
