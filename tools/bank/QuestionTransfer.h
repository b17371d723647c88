#pragma once

#include "formats/Question.h"

#include <QTextStream>

// Questions in and out of a bank's exam through the exchange formats.
namespace banktool {

// Adds the questions of file to exam n of the bank at bankPath, all in one
// transaction: the answer sheet with clear marks, the answer key with the
// right ones, new IDs after the exam's highest, pictures beside the bank
// under names no file has. The file is UTF-8 text unless encoding names its
// encoding. Prints what was added and skipped and the bank check. 0 when the
// file was read (even with questions skipped), 1 on a fault (nothing is then
// added or written; every fault found is told, "FILE: LINE: what"), 2 for
// wrong arguments.
int addCommand(const QString &file, const QString &bankPath, int exam, QTextStream &out, QTextStream &err,
               const QString &encoding = QString());

// Writes exam n's answer key to out in the format of that short name (one of
// formats::writers(): "moodle", "gift"), pictures the format only names beside it.
int exportCommand(const QString &bankPath, int exam, const QString &format, const QString &outPath, QTextStream &out,
                  QTextStream &err);

// The questions of exam n's answer key with their pictures, in stored order.
Result<QList<formats::Question>> readExam(const QString &bankPath, int exam);

} // namespace banktool
