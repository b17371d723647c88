#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class DataSource;

// Rules of a question record that every window showing questions follows.
namespace questions {

// The question type that is answered with option buttons; any other text,
// empty or Null included, is answered with check boxes.
inline constexpr char kSingleAnswer[] = "single_answer";

inline bool isSingleAnswer(const QString &questionType)
{
    return questionType == QLatin1String(kSingleAnswer);
}

// The exhibit picture named by a diagram1 value, exactly as stored; none
// when the field is Null or empty.
inline std::optional<QString> exhibitFile(const QVariant &diagram1)
{
    if (diagram1.isNull() || diagram1.toString().isEmpty())
        return std::nullopt;
    return diagram1.toString();
}

// The exhibit of the current row of a source of questions (its diagram1).
std::optional<QString> exhibitOf(const DataSource &questions);

} // namespace questions
