#pragma once

#include "core/Result.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The objectives (domains) of an exam's questions, as the bank tool writes
// them into the tables the program adds (question_objectives,
// exam_objectives). A bank without those tables, or with no rows for an
// exam, has no objectives: every reading then gives an empty answer.
namespace objectives {

struct ExamObjective {
    QString name;
    double weight = 0;
};

// The objective of each question of exam n that has one, by ID.
Result<QHash<qint64, QString>> ofQuestions(const QSqlDatabase &db, int exam);

// Exam n's list of objectives with their weights, in the order written.
Result<QList<ExamObjective>> ofExam(const QSqlDatabase &db, int exam);

} // namespace objectives
