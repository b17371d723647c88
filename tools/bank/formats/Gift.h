#pragma once

#include "formats/Format.h"

// GIFT, the text format of Moodle's quizzes.
namespace formats {

Result<Parsed> parseGift(const QByteArray &content, const QString &folder);

// Writes questions as GIFT. Pictures are written into folder under the names
// given by pictureName and referenced from a [markdown] question text as
// ![](name), which parseGift reads back.
Result<QByteArray> writeGift(const QList<Question> &questions, const QString &folder);

const Format &giftFormat();

} // namespace formats
