// Converting Access (Jet) databases into banks: the reader on real
// Access-written files, value by value against mdbtools' own mdb-export, the
// failures that must leave the original untouched, and the program's question.
#include "core/db/Database.h"
#include "core/db/JetImport.h"
#include "gui/app/AccessBankOffer.h"
#include "support/FakePlatform.h"
#include "support/ProgramFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Markers for mdb-export that no sample holds (the samples hold every control character).
const QString kNull = QStringLiteral("\u2400");
const QString kFieldEnd = QStringLiteral("\u241F");
const QString kRowEnd = QStringLiteral("\u241E");

// The folder comes from a build-time macro. init skips every test when that path is not a
// directory.
QString samplesDir()
{
    return QString::fromUtf8(CORVANTIS_JET_SAMPLES);
}

QString sample(const QString &name)
{
    return QDir(samplesDir()).filePath(name);
}

// An unreadable file gives an empty digest, so two unreadable files would compare equal.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Hidden files are included so any leftover side file would show up, and sorting by name keeps the
// comparisons stable.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Every row of a bank table as texts: Null as kNull, integers in decimal,
// blobs in upper-case hex, text as stored.
QList<QStringList> bankRows(const QString &path, const QString &table)
{
    QList<QStringList> rows;
    // A unique connection name per call keeps repeated calls from colliding in Qt's connection
    // registry.
    const QString connection = QUuid::createUuid().toString();
    {
        // The database and query handles live in this block, so they are destroyed before
        // removeDatabase below; removing a connection still in use makes Qt warn.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            return rows;
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                // The three forms match the mdb-export options used in exportedRows: the same null
                // marker, upper-case hex for binary values, and plain text for everything else.
                if (value.isNull())
                    row.append(kNull);
                else if (value.typeId() == QMetaType::QByteArray)
                    row.append(QString::fromLatin1(value.toByteArray().toHex().toUpper()));
                else
                    row.append(value.toString());
            }
            rows.append(row);
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// The rows mdb-export prints, split on separators no sample holds.
QList<QStringList> exportedRows(const QString &program, const QString &file, const QString &table)
{
    QProcess process;
    // The options ask for no header, no quoting, the null marker, the field and row separators, a
    // fixed date format, and hex for binary data.
    process.start(program, {"-H", "-Q", "-0", kNull, "-d", kFieldEnd, "-R", kRowEnd, "-T", "%Y-%m-%d %H:%M:%S", "-b",
                            "hex", file, table});
    // The result is not checked. If the wait times out after 60 seconds, only the output read so
    // far is compared, and the row counts then differ.
    process.waitForFinished(60000);
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // SkipEmptyParts drops the empty piece that follows the last row separator.
    for (const QString &row : text.split(kRowEnd, Qt::SkipEmptyParts))
        rows.append(row.split(kFieldEnd));
    return rows;
}

} // namespace

class TestJetImport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!QFileInfo(samplesDir()).isDir())
            QSKIP("The Access sample files (shared/jet-samples beside the source tree) are not there.");
    }

    void everySampleConvertsValueByValue_data()
    {
        QTest::addColumn<QString>("file");
        // The number of tables the import is expected to report. The password-protected file
        // yields none.
        QTest::addColumn<int>("tables");
        QTest::newRow("Jet 3, code page") << "jackcess__V1997__test2V1997.mdb" << 1;
        QTest::newRow("Jet 4") << "jackcess__V2000__test2V2000.mdb" << 1;
        QTest::newRow("Jet 4, compressed unicode") << "jackcess__V2003__testUnicodeCompV2003.mdb" << 1;
        QTest::newRow("Jet 4, RC4 pages") << "jackcessencrypt__db-enc.mdb" << 1;
        QTest::newRow("Jet 4, database password") << "ucanaccess__password.mdb" << 0;
        QTest::newRow("Jet 4, odd table name") << "ucanaccess__weirdObjectNames.mdb" << 1;
        QTest::newRow("ACE 12") << "mdbtestdata__ASampleDatabase.accdb" << 1;
    }

    void everySampleConvertsValueByValue()
    {
        QFETCH(QString, file);
        QFETCH(int, tables);
        const QString exporter = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
        if (exporter.isEmpty())
            QSKIP("mdb-export (Debian package mdbtools) is not installed.");
        QTemporaryDir dir;
        const QString bankPath = dir.filePath(QStringLiteral("varnex09.mdb"));
        const QByteArray before = digest(sample(file));

        const Result<jet::ImportReport> report = jet::importAccessFile(sample(file), bankPath);
        QVERIFY2(report, qPrintable(report.error()));
        QCOMPARE(report->tables.size(), tables);
        // The source is compared by hash before and after, and the folder must hold only the new
        // bank, with no side files.
        QCOMPARE(digest(sample(file)), before);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("varnex09.mdb")});

        for (const jet::ImportedTable &table : report->tables) {
            const QList<QStringList> expected = exportedRows(exporter, sample(file), table.source);
            const QList<QStringList> converted = bankRows(bankPath, table.target);
            // The bank must hold the row count that the report states, and the rows must agree
            // with mdb-export. The first differing cell fails the test, with both values cut to 80
            // characters.
            QCOMPARE(converted.size(), int(table.rows));
            QCOMPARE(converted.size(), expected.size());
            for (qsizetype r = 0; r < expected.size(); ++r) {
                QCOMPARE(converted[r].size(), expected[r].size());
                for (qsizetype c = 0; c < expected[r].size(); ++c) {
                    if (converted[r][c] != expected[r][c])
                        QFAIL(qPrintable(QStringLiteral("table %1 row %2 column %3: \"%4\", mdb-export \"%5\"")
                                             .arg(table.source)
                                             .arg(r)
                                             .arg(c)
                                             .arg(converted[r][c].left(80), expected[r][c].left(80))));
                }
            }
        }
    }

    // The kinds of value a bank holds, on the files that have them.
    void keepsWhatABankNeeds()
    {
        QTemporaryDir dir;
        const QString jet3 = dir.filePath(QStringLiteral("jet3.mdb"));
        QVERIFY(jet::importAccessFile(sample("jackcess__V1997__test2V1997.mdb"), jet3));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(jet3);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(
            "SELECT PROJ_OPT_CURRENCY_SYMBOL, length(PROJ_PROP_AUTHOR), PROJ_OPT_CALC_ACT_COSTS, "
            "typeof(PROJ_OPT_CALC_ACT_COSTS), PROJ_PROP_CATEGORY IS NULL, typeof(PROJ_ID) FROM MSP_PROJECTS"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("£")); // Windows-1252 to UTF-8
        QCOMPARE(query.value(1).toInt(), 348);                    // a memo over 255 characters, whole
        QCOMPARE(query.value(2).toInt(), 1);                      // Yes/No as 1/0
        QCOMPARE(query.value(3).toString(), QStringLiteral("integer"));
        QCOMPARE(query.value(4).toInt(), 1);                            // Null stays Null
        QCOMPARE(query.value(5).toString(), QStringLiteral("integer")); // Long Integer
        // The query and the database handle are released and the database is closed before the
        // connection is removed, for the same reason as in bankRows.
        query = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("look"));

        const QString unicode = dir.filePath(QStringLiteral("unicode.mdb"));
        QVERIFY(jet::importAccessFile(sample("jackcess__V2003__testUnicodeCompV2003.mdb"), unicode));
        const QList<QStringList> rows = bankRows(unicode, QStringLiteral("Table"));
        // This guard keeps the index access below within range.
        QVERIFY(rows.size() >= 5);
        QCOMPARE(rows[4].last(), QStringLiteral("漢字仮名交じり文"));
        QCOMPARE(rows[2].last(), QStringLiteral("Мир"));
    }

    void unreadableFileFailsAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("file");
        // When keepBytes is positive, the copy is truncated to that size before the import.
        QTest::addColumn<int>("keepBytes"); // 0: the whole file
        QTest::addColumn<QString>("says");
        QTest::newRow("ACE pages encrypted with a password") << "jackcessencrypt__db2007-enc.accdb" << 0 << "encrypted";
        // An empty expected fragment is contained in every string, so this row only requires some
        // non-empty error.
        QTest::newRow("truncated copy") << "jackcess__V2000__test2V2000.mdb" << 4096 * 20 << "";
    }

    void unreadableFileFailsAndLeavesNothing()
    {
        QFETCH(QString, file);
        QFETCH(int, keepBytes);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("old.mdb"));
        QVERIFY(QFile::copy(sample(file), source));
        if (keepBytes > 0)
            QVERIFY(QFile::resize(source, keepBytes));
        const QByteArray before = digest(source);

        const Result<jet::ImportReport> report = jet::importAccessFile(source, dir.filePath(QStringLiteral("new.mdb")));
        QVERIFY(!report);
        QVERIFY(!report.error().isEmpty());
        QVERIFY2(report.error().contains(says), qPrintable(report.error()));
        QCOMPARE(digest(source), before);
        // A failed import must not leave a partial target behind.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("old.mdb")});
    }

    void unwritableTargetFailsAndLeavesNothing()
    {
        QTemporaryDir dir;
        const QString source = sample("jackcess__V2000__test2V2000.mdb");
        const QByteArray before = digest(source);
        const Result<jet::ImportReport> report =
            jet::importAccessFile(source, dir.filePath(QStringLiteral("no/such/folder/new.mdb")));
        QVERIFY(!report);
        QVERIFY(!report.error().isEmpty());
        QCOMPARE(digest(source), before);
        QVERIFY(entries(dir.path()).isEmpty());

        // An existing target is never replaced.
        const QString taken = dir.filePath(QStringLiteral("taken.mdb"));
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
        file.close();
        QVERIFY(!jet::importAccessFile(source, taken));
        // The existing file still hashes as its four bytes, so the import neither overwrote it nor
        // added a file beside it.
        QCOMPARE(digest(taken), QCryptographicHash::hash("mine", QCryptographicHash::Sha256));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("taken.mdb")});
    }

    void inPlaceConversionKeepsTheOriginal()
    {
        QTemporaryDir dir;
        const QString bank = dir.filePath(QStringLiteral("varnex09.mdb"));
        QVERIFY(QFile::copy(sample("jackcess__V2000__test2V2000.mdb"), bank));
        const QByteArray original = digest(bank);
        // The first kept name is taken: the next one is used and nothing is overwritten.
        QFile taken(dir.filePath(QStringLiteral("varnex09.access.mdb")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();

        const Result<jet::InPlaceConversion> done = jet::convertInPlace(bank);
        QVERIFY2(done, qPrintable(done.error()));
        QCOMPARE(QFileInfo(done->keptPath).fileName(), QStringLiteral("varnex09.access-2.mdb"));
        QCOMPARE(digest(done->keptPath), original);
        QCOMPARE(QFileInfo(dir.filePath("varnex09.access.mdb")).size(), 0);
        // The bank path now holds a converted bank rather than an Access file, and its
        // MSP_PROJECTS table has one row.
        QVERIFY(!jet::isAccessFile(bank));
        QCOMPARE(bankRows(bank, QStringLiteral("MSP_PROJECTS")).size(), 1);
        QCOMPARE(entries(dir.path()), QStringList({"varnex09.access-2.mdb", "varnex09.access.mdb", "varnex09.mdb"}));
    }

    void failedInPlaceConversionPutsTheOriginalBack()
    {
        QTemporaryDir dir;
        const QString bank = dir.filePath(QStringLiteral("varnex09.mdb"));
        QVERIFY(QFile::copy(sample("jackcess__V2000__test2V2000.mdb"), bank));
        // The truncated bank cannot be read. The conversion must fail and restore the original
        // bytes, leaving no kept copy behind.
        QVERIFY(QFile::resize(bank, 4096 * 20));
        const QByteArray original = digest(bank);

        const Result<jet::InPlaceConversion> done = jet::convertInPlace(bank);
        QVERIFY(!done);
        QVERIFY(!done.error().isEmpty());
        QCOMPARE(digest(bank), original);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("varnex09.mdb")});
    }

    // The whole program: the first window that needs the bank asks.
    void programAsksAndConvertsOnYes()
    {
        ProgramFixture program;
        const QString bank = program.bank.bankPath();
        // The fixture's bank is replaced with an Access sample. The Yes answer is queued before
        // the window is shown, because showing it asks the question.
        QVERIFY(QFile::remove(bank));
        QVERIFY(QFile::copy(sample("jackcess__V2000__test2V2000.mdb"), bank));
        const QByteArray original = digest(bank);

        program.fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        program.app.windows().show(WindowId::TestInformation);

        const auto &shown = program.fakes.prompts.shown();
        // Exactly two prompts: the Yes/No question and a message. Any further prompt would also
        // appear in unexpectedPrompts.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, FakePrompts::Shown::YesNo);
        QCOMPARE(shown[0].title, QString());
        QVERIFY2(shown[0].text.contains("Access") && shown[0].text.contains("kept unchanged as varnex09.access.mdb"),
                 qPrintable(shown[0].text));
        // The sample is no bank: the converted file is opened and found incomplete.
        QCOMPARE(shown[1].kind, FakePrompts::Shown::Message);
        QVERIFY2(shown[1].text.contains("is not complete") && shown[1].text.contains("exam1"),
                 qPrintable(shown[1].text));
        QCOMPARE(digest(QFileInfo(bank).dir().filePath("varnex09.access.mdb")), original);
        QVERIFY(!jet::isAccessFile(bank));
        QVERIFY(program.unexpectedPrompts().isEmpty());
    }

    void programChangesNothingOnNo()
    {
        ProgramFixture program;
        const QString bank = program.bank.bankPath();
        QVERIFY(QFile::remove(bank));
        QVERIFY(QFile::copy(sample("jackcess__V2000__test2V2000.mdb"), bank));
        const QByteArray original = digest(bank);
        const QStringList before = entries(program.bank.folder());

        // With No, the bank file, the folder listing and the database's closed state must all stay
        // as they were before the question.
        program.fakes.prompts.queueAnswer(Prompts::Answer::No);
        program.app.windows().show(WindowId::TestInformation);

        const auto &shown = program.fakes.prompts.shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, FakePrompts::Shown::YesNo);
        QVERIFY2(shown[1].text.contains("cannot be used as it is"), qPrintable(shown[1].text));
        QCOMPARE(digest(bank), original);
        QCOMPARE(entries(program.bank.folder()), before);
        QVERIFY(!program.app.database().isOpen());
        QVERIFY(program.unexpectedPrompts().isEmpty());
    }
};

QTEST_MAIN(TestJetImport)
#include "tst_jetimport.moc"
