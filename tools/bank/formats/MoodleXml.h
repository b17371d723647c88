#pragma once

#include "formats/Format.h"

// Moodle XML, the exchange format of Moodle's question bank.
namespace formats {

Result<Parsed> parseMoodleXml(const QByteArray &content);

// Writes questions as a Moodle XML quiz, pictures embedded as base64 files.
QByteArray writeMoodleXml(const QList<Question> &questions);

const Format &moodleXmlFormat();

} // namespace formats
