#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <functional>
#include <memory>

// A question bank in a temporary folder of its own, which becomes the current
// directory for the life of the fixture (the program opens the bank by its
// bare name there). Rows are written through a connection of the fixture's.
class BankFixture
{
public:
    // Makes the folder; with createBank, also an empty bank with every table.
    explicit BankFixture(bool createBank = true);
    ~BankFixture();

    QString folder() const;
    QString bankPath() const;

    // One question in both the answer-sheet and the answer-key table of the exam.
    struct Question {
        int id = 0;
        QString question;
        QList<int> key;        // 1-based correct choices
        QList<int> marks = {}; // 1-based choices the candidate marked
        QVariant diagram = {}; // diagram1; null QVariant = Null
        QVariant type = QStringLiteral("single_answer");
    };
    void addQuestion(int exam, const Question &q);
    // Questions with IDs first..first+count-1, key choice 1, no exhibit.
    void addQuestions(int exam, int first, int count);
    // Questions with IDs first..first+count-1 of both kinds, texts "Question <id>
    // of exam <n>": odd IDs single-answer with key (id % 4) + 1, even IDs
    // multiple-answer with keys 1 and 3; diagram1 is exhibitOf(id).
    void addMixedQuestions(int exam, int first, int count, const std::function<QVariant(int)> &exhibitOf);
    // The row of "Test Information": "Practice test", ..., "60".
    void addTestInformation();

    // Runs SQL on the bank (fails the test on error).
    void exec(const QString &sql, const QVariantList &values = {});
    // The first column of every row of a query, as numbers or texts.
    QVariantList column(const QString &sql);
    QVariant value(const QString &sql);

    // The candidate's marks of a question as a text "1010".
    QString marks(int exam, int id);

    // Closes the fixture's connection so that the bank file can be replaced;
    // the next call above opens whatever file is then at bankPath().
    void closeConnection();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    QString m_connection;
};
