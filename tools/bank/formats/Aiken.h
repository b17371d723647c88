#pragma once

#include "formats/Question.h"

// Aiken: a question line, choices "A)" or "A.", and "ANSWER: X".
namespace formats {

Result<Parsed> parseAiken(const QByteArray &content);

} // namespace formats
