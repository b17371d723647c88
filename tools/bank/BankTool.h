#pragma once

#include "core/db/BankCheck.h"
#include "core/exam/ExamRules.h"

#include <QStringList>
#include <QTextStream>

// The commands of varnex_bank. Results go to out, faults and warnings to err;
// each returns the process exit code.
namespace banktool {

// Reads the file at path as a picture; fails with the reader's reason.
Result<void> readPicture(const QString &path);

// The bank check with exhibit pictures read as the program reads them; each
// problem goes to sink (bank::collectInto for a list of them).
bank::CheckReport checkBank(const QString &bankFile, const bank::ProblemSink &sink,
                            int questionsPerExam = kExamQuestions);

// Reads the YAML bank in bankDir and writes outDir/varnex09.mdb and every
// exhibit picture. On any fault nothing is written and an existing bank file
// is left as it was. 0 on success, 1 on a fault.
int buildCommand(const QString &bankDir, const QString &outDir, QTextStream &out, QTextStream &err);

// Checks a bank file and prints each problem on a line of its own, or
// "OK: <n> questions in <m> exams". 0 when no problem was found, else 1.
int checkCommand(const QString &bankFile, QTextStream &out, QTextStream &err);

// Converts the Access (Jet) database accessFile into a new bank file bankFile,
// prints each table converted with its rows and every problem, then checks the
// result and prints what the check finds. 1 when the conversion failed (nothing
// is written), else 0: a bank with check problems is kept for mending.
int importCommand(const QString &accessFile, const QString &bankFile, QTextStream &out, QTextStream &err);

// Prints the bank check of a bank file just written: "check: " and each
// problem, or "check OK: ..." when there is none.
void printCheck(const QString &bankFile, QTextStream &out);

// Picks the command named by the first argument (the program name left off).
// Wrong arguments print the usage text and give 2.
int runTool(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace banktool
