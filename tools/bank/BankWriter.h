#pragma once

#include "BankSource.h"

#include <QString>

// Writes a question bank file from the bank read from YAML: every table of the
// bank schema, both tables of each exam (the answer key with the correct
// marks, the answer sheet with all marks 0), one "Test Information" row, and
// tblRandom and showans empty.
namespace banktool {

// Creates the bank at path, where no file may be yet. False with *error set.
bool writeBankFile(const BankSource &source, const QString &path, QString *error);

} // namespace banktool
