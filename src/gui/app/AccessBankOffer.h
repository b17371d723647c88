#pragma once

#include "core/Result.h"

#include <QString>

class Prompts;

// The question put when the bank file turns out to be an Access (Jet)
// database: may it be converted into a bank of this program? Yes keeps the
// original under a new name beside it and converts it into a new bank file at
// path; No changes nothing. Ok when a new bank is at path; otherwise the
// failure says why the bank cannot be used (the original then stays as it was).
Result<void> offerAccessConversion(Prompts &prompts, const QString &path);
