#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The question bank as written in YAML: BANKDIR/exam1.yaml .. exam3.yaml,
// BANKDIR/test-information.yaml and the exhibit descriptions in
// BANKDIR/exhibits/*.yaml. Reading checks everything that can be checked
// without drawing or writing, and reports each fault as "file:line: message".
namespace banktool {

// Where a value was written; line is 1-based, 0 when unknown.
struct Location {
    QString file; // as the bank folder was given, joined with the file's name
    int line = 0;
};

struct Diagnostic {
    Location where;
    QString message;
    bool warning = false;

    // "exam1.yaml:12: message" or "exam1.yaml:12: warning: message".
    QString text() const;
};

struct Question {
    qint64 id = 0;
    QString type; // single_answer or multiple_answer
    QString question;
    QStringList answers; // four
    QList<int> correct;  // 1-based, ascending
    QString explanation;
    QString exhibit;   // file name; empty when the question has none
    QString objective; // empty when the question names none
    Location where;
    Location exhibitWhere;
    Location objectiveWhere;

    bool isMultipleAnswer() const { return type == QLatin1String("multiple_answer"); }
};

// One of an exam's objectives (domains) and its weight in the exam.
struct Objective {
    QString name;
    double weight = 0;
    Location where;
};

struct Exam {
    int number = 0;
    QList<Objective> objectives; // empty when the exam lists none
    QList<Question> questions;
};

struct Node {
    QString name;
    QString kind;
    QString label; // may hold line breaks
    double x = 0;
    double y = 0;
    Location where;
};

struct Link {
    QString from;
    QString to;
    QString label;
    bool dashed = false;
    Location where;
};

struct Exhibit {
    QString file;
    QString kind; // topology or console
    QString title;
    int width = 0;  // topology only
    int height = 0; // topology only
    QList<Node> nodes;
    QList<Link> links;
    QStringList notes;
    QString lines; // console only
    Location where;
};

struct BankSource {
    QList<Exam> exams;           // exams 1, 2, 3 in order
    QStringList testInformation; // in the order of bank::testInformationColumns()
    QList<Exhibit> exhibits;     // in file order, then in written order
};

struct LoadResult {
    BankSource source;
    QList<Diagnostic> diagnostics; // errors and warnings, in the order found

    bool ok() const;
};

// Reads and checks every YAML file of the bank folder.
LoadResult loadBankSource(const QString &bankDir);

} // namespace banktool
