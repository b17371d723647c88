/*
 * Reads the diagram1 field of a question source's current row as its exhibit.
 */
#include "core/exam/QuestionRules.h"

#include "core/db/DataSource.h"

namespace questions {

std::optional<QString> exhibitOf(const DataSource &questions)
{
    return exhibitFile(questions.field(QStringLiteral("diagram1")));
}

} // namespace questions
