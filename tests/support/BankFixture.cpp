/*
 * Gives each test a temporary folder as its current directory and, unless asked not to, an SQLite
 * bank made from the schema's create statements on a connection of its own. Rows go in through
 * exec, which prepares the SQL and binds the values in order; column and value read the first
 * column back, and marks reads the candidate's ticks. Any failing SQL in exec or column ends the
 * whole test process through qFatal. The destructor drops the connection and restores the folder
 * that was current before.
 */
#include "support/BankFixture.h"

#include "core/db/BankSchema.h"
#include "core/db/ExamTables.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

BankFixture::BankFixture(bool createBank)
    : m_dir(std::make_unique<QTemporaryDir>())
    , m_previousDir(QDir::currentPath())
    , m_connection(QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The folder becomes current even when no bank is made.
    QDir::setCurrent(m_dir->path());
    if (!createBank)
        return;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(bankPath());
    if (!db.open())
        qFatal("fixture bank cannot be created: %s", qPrintable(db.lastError().text()));
    exec(QStringLiteral("PRAGMA synchronous=OFF")); // the fixture's own writes need no flush
    for (const QString &sql : bank::createStatements())
        exec(sql);
}

BankFixture::~BankFixture()
{
    // Without a bank the connection was never added, so there is nothing to remove.
    if (QSqlDatabase::contains(m_connection)) {
        // Passing false fetches the connection without reopening it just to close it.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    QDir::setCurrent(m_previousDir);
}

QString BankFixture::folder() const
{
    return m_dir->path();
}

QString BankFixture::bankPath() const
{
    return QDir(m_dir->path()).filePath(QString::fromLatin1(bank::kDatabaseFileName));
}

void BankFixture::addQuestion(int exam, const Question &q)
{
    const QString insert = QStringLiteral(
        "INSERT INTO %1 (ID, question, answer1, answer2, answer3, answer4, correctanswer1, correctanswer2,"
        " correctanswer3, correctanswer4, explanation, diagram1, question_type)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto values = [&](const QList<int> &ticked) {
        // An empty question text becomes "Question <id>", e.g. "Question 7".
        QVariantList row{q.id, q.question.isEmpty() ? QStringLiteral("Question %1").arg(q.id) : q.question};
        for (int k = 1; k <= 4; ++k)
            row.append(QStringLiteral("Answer %1 of %2").arg(k).arg(q.id));
        for (int k = 1; k <= 4; ++k)
            row.append(ticked.contains(k) ? 1 : 0);
        row << QStringLiteral("Explanation of %1").arg(q.id) << q.diagram << q.type;
        return row;
    };
    // Both tables get the same row shape; the answer sheet holds the candidate's marks and the
    // answer key holds the key.
    exec(insert.arg(bank::answerSheetTable(exam)), values(q.marks));
    exec(insert.arg(bank::answerKeyTable(exam)), values(q.key));
}

void BankFixture::addQuestions(int exam, int first, int count)
{
    // One transaction around the loop, so all the rows are committed at once.
    QSqlDatabase::database(m_connection).transaction();
    for (int id = first; id < first + count; ++id)
        addQuestion(exam, {id, {}, {1}});
    QSqlDatabase::database(m_connection).commit();
}

void BankFixture::addMixedQuestions(int exam, int first, int count, const std::function<QVariant(int)> &exhibitOf)
{
    QSqlDatabase::database(m_connection).transaction();
    for (int id = first; id < first + count; ++id) {
        // For example, ID 5 is single-answer with key 5 % 4 + 1 = 2, and ID 6 is multiple-answer
        // with keys 1 and 3; no marks are ticked in either.
        const bool single = id % 2 == 1;
        addQuestion(exam, {id,
                           QStringLiteral("Question %1 of exam %2").arg(id).arg(exam),
                           single ? QList<int>{id % 4 + 1} : QList<int>{1, 3},
                           {},
                           exhibitOf(id),
                           single ? QStringLiteral("single_answer") : QStringLiteral("multiple_answer")});
    }
    QSqlDatabase::database(m_connection).commit();
}

void BankFixture::addTestInformation()
{
    // Values go in by position, so they follow the table's column order.
    exec(QStringLiteral("INSERT INTO [Test Information] VALUES ('Practice test', 'Authors', '2026',"
                        " 'About the test', 'The disclaimer', '60')"));
}

void BankFixture::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // qFatal ends the process, so a bad statement stops the run at once.
    if (!query.prepare(sql))
        qFatal("fixture SQL refused: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        qFatal("fixture SQL failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

QVariantList BankFixture::column(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(sql))
        qFatal("fixture SQL failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QVariantList result;
    while (query.next())
        result.append(query.value(0));
    return result;
}

QVariant BankFixture::value(const QString &sql)
{
    const QVariantList values = column(sql);
    // No row gives a null QVariant.
    return values.isEmpty() ? QVariant() : values.first();
}

QString BankFixture::marks(int exam, int id)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(
        QStringLiteral("SELECT correctanswer1, correctanswer2, correctanswer3, correctanswer4 FROM %1 WHERE ID = ?")
            .arg(bank::answerSheetTable(exam)));
    query.addBindValue(id);
    // "missing" stands for a failed query as well as for an ID with no row.
    if (!query.exec() || !query.next())
        return QStringLiteral("missing");
    QString result;
    for (int k = 0; k < 4; ++k)
        result += query.value(k).isNull() ? QLatin1Char('N') : QChar(QLatin1Char('0' + query.value(k).toInt()));
    return result;
}

void BankFixture::closeConnection()
{
    // The connection stays registered; the next QSqlDatabase::database call opens it again.
    QSqlDatabase::database(m_connection, false).close();
}
