// Opening the bank: a good bank opens; every kind of bad file gives a message
// that names the file and the folder, and is left exactly as it was.
#include "core/db/BankSchema.h"
#include "core/db/Database.h"
#include "core/db/SqlError.h"
#include "support/BankFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

// Returns the whole file, or the marker "(missing)" when it cannot be opened, so a file that is
// absent both before and after an open still compares equal.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Replaces the file with exactly the given bytes; an empty array leaves an empty file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each test sets up its folder through BankFixture and then opens it through a Database given no
// path, so the file that is opened or refused is the one the fixture put in place.
class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    // The row is inserted through Database and read back through the fixture, so both must be
    // working on the same file.
    void aCompleteBankOpensByItsBareNameInTheCurrentFolder()
    {
        BankFixture bank;
        Database db;
        const Result<void> opened = db.open();
        QVERIFY2(opened, qPrintable(opened.error()));
        QVERIFY(db.isOpen());
        QVERIFY(db.exec(QStringLiteral("INSERT INTO tblRandom VALUES (?, ?)"), {1, 7}));
        QCOMPARE(bank.value(QStringLiteral("SELECT ID FROM tblRandom")).toInt(), 7);
    }

    void tableAndFieldNamesMatchWithoutRegardToCase()
    {
        // With false the fixture leaves the folder without a bank, as the failed open in
        // aBankPutInPlaceAfterAFailedOpenIsOpenedAtTheNextNeed shows, so the whole bank is built
        // here by hand.
        BankFixture bank(false);
        // A connection of its own, under a name removed again before Database opens the same file.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("case"));
        raw.setDatabaseName(bank.bankPath());
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        // Each table and field is spelled in a case other than the one used elsewhere in these
        // tests (exam22, exam3, diagram1, tblRandom), and the open must still succeed.
        for (const char *table : {"EXAM1", "Exam2", "exam3", "EXAM11", "exam22", "exam33"})
            QVERIFY(query.exec(
                QStringLiteral(
                    "CREATE TABLE %1 (id INTEGER PRIMARY KEY, QUESTION TEXT, Answer1 TEXT, answer2 TEXT, answer3 TEXT,"
                    " answer4 TEXT, CorrectAnswer1 INTEGER, correctanswer2 INTEGER, correctanswer3 INTEGER,"
                    " correctanswer4 INTEGER, explanation TEXT, Diagram1 TEXT, question_type TEXT)")
                    .arg(QString::fromLatin1(table))));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE tblrandom (SL_NO INTEGER, id INTEGER)")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE ShowAns (n INTEGER PRIMARY KEY, ID INTEGER)")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE \"test information\" (TEST_NAME TEXT, author_name TEXT,"
                                          " copyright_date TEXT, test_description TEXT, test_disclaimer TEXT,"
                                          " number_of_questions TEXT)")));
        raw.close();
        // The handle is dropped before removeDatabase, since Qt warns about removing a connection
        // that is still held.
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("case"));

        Database db;
        const Result<void> opened = db.open();
        QVERIFY2(opened, qPrintable(opened.error()));
    }

    void aBadFileGivesAMessageAndIsLeftAsItWas_data()
    {
        // Row data: the marker is the same one contents() returns for a file that cannot be read.
        QTest::addColumn<QByteArray>("bytes"); // written as varnex09.mdb; "(missing)" for none
        QTest::addColumn<QString>("dropSql");  // run on a complete bank first, when given
        QTest::addColumn<QString>("expected"); // part of the message

        QTest::newRow("missing file") << QByteArray("(missing)") << QString() << QStringLiteral("was not found");
        QTest::newRow("empty file") << QByteArray() << QString() << QStringLiteral("is empty");
        // The bytes hold NULs, so the length is given and the array is not cut at the first one.
        QTest::newRow("Access file") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24)
                                     << QString() << QStringLiteral("is an Access (Jet) database");
        QTest::newRow("text file") << QByteArray("questions go here\n") << QString()
                                   << QStringLiteral("is not a question database");
        // Sixteen bytes keep the NUL that ends the header text, followed by 4000 filler bytes.
        QTest::newRow("damaged SQLite file") << QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x7f')
                                             << QString() << QStringLiteral("cannot be");
        // Rows with a statement start from a complete bank and take away a single table or field,
        // so the message must name just that one.
        QTest::newRow("missing table") << QByteArray() << QStringLiteral("DROP TABLE exam22")
                                       << QStringLiteral("Missing: the table \"exam22\"");
        QTest::newRow("missing table with a blank") << QByteArray() << QStringLiteral("DROP TABLE [Test Information]")
                                                    << QStringLiteral("the table \"Test Information\"");
        QTest::newRow("missing field") << QByteArray() << QStringLiteral("ALTER TABLE exam3 DROP COLUMN diagram1")
                                       << QStringLiteral("the field diagram1 of the table \"exam3\"");
    }
    void aBadFileGivesAMessageAndIsLeftAsItWas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, dropSql);
        QFETCH(QString, expected);

        // A complete bank is made only for rows with a statement; otherwise the folder has no
        // bank, and the row's bytes are written to it unless the row is "(missing)".
        BankFixture bank(!dropSql.isEmpty());
        if (!dropSql.isEmpty())
            bank.exec(dropSql);
        else if (bytes != "(missing)")
            writeFile(bank.bankPath(), bytes);
        // The contents and the file list are kept to prove the failed open neither changed the
        // file nor created one beside it.
        const QByteArray before = contents(bank.bankPath());
        const QStringList filesBefore = QDir(bank.folder()).entryList(QDir::Files);

        Database db;
        const Result<void> opened = db.open();
        QVERIFY(!opened);
        QVERIFY(!db.isOpen());
        QVERIFY2(opened.error().contains(expected), qPrintable(opened.error()));
        // The folder is named as an absolute path with the platform's separators.
        QVERIFY2(opened.error().contains(QStringLiteral("varnex09.mdb in the folder ")
                                         + QDir::toNativeSeparators(QDir(bank.folder()).absolutePath())),
                 qPrintable(opened.error()));
        QCOMPARE(contents(bank.bankPath()), before);
        QCOMPARE(QDir(bank.folder()).entryList(QDir::Files), filesBefore);
        // and a second try says the same, without having made anything
        QVERIFY(!db.open());
        QCOMPARE(QDir(bank.folder()).entryList(QDir::Files), filesBefore);
    }

    void aBankPutInPlaceAfterAFailedOpenIsOpenedAtTheNextNeed()
    {
        BankFixture folder(false);
        Database db;
        QVERIFY(!db.open());
        {
            // Scoped so that the handle and the query are gone before the connection is removed
            // below.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("late"));
            raw.setDatabaseName(folder.bankPath());
            QVERIFY(raw.open());
            QSqlQuery query(raw);
            for (const QString &sql : bank::createStatements())
                QVERIFY(query.exec(sql));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("late"));
        // The same Database that failed is asked again, so an earlier failure must not be
        // remembered.
        const Result<void> opened = db.open();
        QVERIFY2(opened, qPrintable(opened.error()));
    }

    // The errors a user can act on are told in words, never in the driver's phrases.
    void engineErrorsAreToldInWords_data()
    {
        // Each row's text and code go into a QSqlError, whose driver text is always "Unable to
        // execute statement".
        QTest::addColumn<QString>("databaseText");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("locked") << "database is locked"
                                << "5"
                                << "another program is using the question database";
        // 517 & 255 is 5, and the extended code must give the same words as the plain one.
        QTest::newRow("locked, extended code") << "database is locked"
                                               << "517"
                                               << "another program is using";
        QTest::newRow("damaged") << "database disk image is malformed"
                                 << "11"
                                 << "the file is damaged";
        QTest::newRow("not a database") << "file is not a database"
                                        << "26"
                                        << "the file is damaged";
        QTest::newRow("read-only") << "attempt to write a readonly database"
                                   << "8"
                                   << "read-only";
        QTest::newRow("disk full") << "database or disk is full"
                                   << "13"
                                   << "the disk is full";
        // Code 19 has no words of its own, so the text expected here is the engine's, taken from
        // databaseText.
        QTest::newRow("anything else: the engine's words") << "disk is full"
                                                           << "19"
                                                           << "disk is full";
    }
    void engineErrorsAreToldInWords()
    {
        QFETCH(QString, databaseText);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        const QSqlError error(QStringLiteral("Unable to execute statement"), databaseText, QSqlError::StatementError,
                              code);
        const QString text = sqlErrorText(error);
        QVERIFY2(text.contains(expected), qPrintable(text));
        // The driver's phrase must not show through in the message.
        QVERIFY2(!text.contains(QStringLiteral("Unable to")), qPrintable(text));
    }

    void aFailedStatementIsReportedWithTheEngineMessage()
    {
        BankFixture bank;
        // The trigger makes the third statement of the transaction fail with the engine message
        // 'disk is full'.
        bank.exec(QStringLiteral(
            "CREATE TRIGGER full BEFORE INSERT ON tblRandom BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        Database db;
        const Result<void> done = db.execInTransaction({QStringLiteral("DELETE FROM showans"),
                                                        QStringLiteral("INSERT INTO showans (id) VALUES (4)"),
                                                        QStringLiteral("INSERT INTO tblRandom VALUES (1, 4)")});
        QVERIFY(!done);
        QVERIFY2(done.error().contains(QStringLiteral("disk is full")), qPrintable(done.error()));
        // The row added by the second statement is gone once the third fails, so none of the
        // statements is kept.
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM showans")).toInt(), 0); // all or nothing
    }
};

// Only files and SQL are tested, so no GUI application is built.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
