#pragma once

#include "BankSource.h"

#include "core/db/Database.h"

#include <QString>

// Writes a question bank file from the bank read from YAML: every table of the
// bank schema, both tables of each exam (the answer key with the correct
// marks, the answer sheet with all marks 0), one "Test Information" row, and
// tblRandom and showans empty; and the tables the program adds, with the
// objectives of the exams and their questions.
namespace banktool {

// A question holds this many choices in a bank's tables.
inline constexpr int kBankChoices = 4;

// A question as an exam's tables hold it.
struct QuestionRow {
    qint64 id = 0;
    QString text;
    QStringList choices; // up to kBankChoices; the ones missing are stored empty
    QList<bool> right;   // one per choice
    QString explanation;
    QString exhibit;        // the picture's file name; empty for none, stored as NULL
    QString type;           // single_answer or multiple_answer
    QString objective = {}; // empty for none
};

// The statements that store a question in exam n, over the columns of
// bank::questionColumns(): its row in the answer key with its marks, and in
// the answer sheet with the marks clear; and its objective, when it has one,
// in the table the program adds for them.
QList<Database::Statement> questionStatements(int exam, const QuestionRow &question);

// Creates the bank at path, where no file may be yet. False with *error set.
bool writeBankFile(const BankSource &source, const QString &path, QString *error);

} // namespace banktool
