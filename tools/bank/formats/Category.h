#pragma once

#include <QString>

// A question's objective as Moodle's category paths carry it (GIFT's
// $CATEGORY:, Moodle XML's category question): "$course$/top/Networks/2.3
// Routing" names the objective "2.3 Routing", its last part. A slash inside
// a name is written twice.
namespace formats {

// The last part of a category path, without the context ($course$, $system$
// …) and "top" that only say where the path starts; empty for no objective.
QString objectiveOfCategory(const QString &path);

// The path of a category named after the objective, under the course's top;
// the course's top itself for no objective.
QString categoryOfObjective(const QString &objective);

} // namespace formats
