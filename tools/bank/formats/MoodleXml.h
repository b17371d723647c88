#pragma once

#include "formats/Format.h"

// Moodle XML, the exchange format of Moodle's question bank.
namespace formats {

// folder is the file's own, where the pictures of Moodle 1.9 <image> paths are read.
Result<Parsed> parseMoodleXml(const QByteArray &content, const QString &folder = QString());

// Writes questions as a Moodle XML quiz, pictures embedded as base64 files.
QByteArray writeMoodleXml(const QList<Question> &questions);

const Format &moodleXmlFormat();

} // namespace formats
