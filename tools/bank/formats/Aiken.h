#pragma once

#include "formats/Format.h"

// Aiken: a question line, choices "A)" or "A.", and "ANSWER: X".
namespace formats {

Result<Parsed> parseAiken(const QByteArray &content);

const Format &aikenFormat();

} // namespace formats
