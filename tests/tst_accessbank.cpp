// Access banks as users have them: whole banks written as Access 2000 files
// (by the test writer, as no tool here writes Access files), converted value
// by value, and a whole exam run on one after the program's question is
// answered Yes.
#include "BankTool.h"
#include "core/db/BankCheck.h"
#include "core/db/BankSchema.h"
#include "core/db/JetImport.h"
#include "support/JetWriter.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUuid>

#include <functional>

namespace {

using jetwriter::Type;

// Runs work on a connection of its own to the bank file at path.
void withBank(const QString &path, const std::function<void(QSqlDatabase &)> &work)
{
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            work(db);
    }
    QSqlDatabase::removeDatabase(connection);
}

QStringList columnsOf(const QString &path, const QString &table)
{
    QStringList columns;
    withBank(path, [&](QSqlDatabase &db) {
        const QSqlRecord record = db.record(table);
        for (int i = 0; i < record.count(); ++i)
            columns.append(record.fieldName(i));
    });
    return columns;
}

// Every row of a table, ordered by its first column, the values as they are
// stored: Null, a number or a text.
QList<QVariantList> rowsOf(const QString &path, const QString &table)
{
    QList<QVariantList> rows;
    withBank(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(bank::quoted(table)));
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            rows.append(row);
        }
    });
    return rows;
}

// The same rows as texts that tell Null, empty text, text and numbers apart.
QList<QStringList> shown(const QList<QVariantList> &rows)
{
    QList<QStringList> texts;
    for (const QVariantList &row : rows) {
        QStringList text;
        for (const QVariant &value : row) {
            if (value.isNull())
                text.append(QStringLiteral("<Null>"));
            else if (value.typeId() == QMetaType::QString)
                text.append(QLatin1Char('"') + value.toString() + QLatin1Char('"'));
            else
                text.append(value.toString());
        }
        texts.append(text);
    }
    return texts;
}

// The kind of field an Access bank gives each field of ours: marks Yes/No,
// numbers Long Integer, the multi-line texts Memo, names and kinds Text.
Type accessType(const QString &column)
{
    static const QStringList numbers{"ID", "sl_no", "id", "row_no"};
    static const QStringList memos{"question", "answer1",     "answer2",          "answer3",
                                   "answer4",  "explanation", "test_description", "test_disclaimer"};
    if (column.startsWith(QLatin1String("correctanswer")))
        return Type::YesNo;
    if (numbers.contains(column))
        return Type::Long;
    return memos.contains(column) ? Type::Memo : Type::Text;
}

// The tables of the bank file at path as an Access bank holds them. Access
// matches names without regard to case, and banks spell them variously:
// renamed gives other spellings of tables and fields ("table" or "table.field").
QList<jetwriter::Table> accessTablesOf(const QString &path, const QHash<QString, QString> &renamed = {})
{
    QList<jetwriter::Table> tables;
    for (const bank::TableSchema &schema : bank::requiredTables()) {
        jetwriter::Table table{renamed.value(schema.name, schema.name), {}, rowsOf(path, schema.name)};
        for (const QString &column : columnsOf(path, schema.name)) {
            // The first field of showans is the engine's counter, of any name.
            const QString name = column == QLatin1String("row_no") ? QStringLiteral("Counter") : column;
            table.columns.append({renamed.value(schema.name + QLatin1Char('.') + column, name), accessType(column)});
        }
        tables.append(table);
    }
    return tables;
}

// Every bank table of converted against the same table of source: same fields, same rows.
void compareBankTables(const QString &converted, const QString &source)
{
    for (const bank::TableSchema &schema : bank::requiredTables()) {
        QCOMPARE(columnsOf(converted, schema.name), columnsOf(source, schema.name));
        QCOMPARE(shown(rowsOf(converted, schema.name)), shown(rowsOf(source, schema.name)));
    }
}

// Puts the same bank as an Access file in the place of the fixture's bank
// file; the reason when that fails.
QString turnIntoAccessBank(BankFixture &bank)
{
    const QList<jetwriter::Table> tables = accessTablesOf(bank.bankPath());
    bank.closeConnection();
    if (!QFile::remove(bank.bankPath()))
        return QStringLiteral("%1 cannot be removed").arg(bank.bankPath());
    QString error;
    jetwriter::write(bank.bankPath(), tables, &error);
    return error;
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

class TestAccessBank : public QObject
{
    Q_OBJECT

private slots:
    // Every value a bank holds comes over as it was: Null stays Null and an
    // empty text stays empty (the two mean different things in diagram1 and
    // question_type), memos of every length whole, text beyond Latin-1, marks
    // as 0/1, names matched without regard to case, other tables kept.
    void aWholeBankConvertsValueByValue()
    {
        BankFixture source;
        source.addQuestions(1, 101, 60);
        source.exec(QStringLiteral("BEGIN"));
        for (int id = 201; id <= 205; ++id)
            source.addQuestion(
                2, {id, {}, {1, 3}, {2}, QStringLiteral("e%1.png").arg(id), QStringLiteral("multiple_answer")});
        source.exec(QStringLiteral("COMMIT"));
        const QString longMemo = QStringLiteral("Überlänge — ✓ 設問 ").repeated(1200) + QStringLiteral("\r\nend");
        for (const QString &table : {QStringLiteral("exam2"), QStringLiteral("exam22")}) {
            source.exec(QStringLiteral("UPDATE %1 SET diagram1 = NULL, question_type = '' WHERE ID = 201").arg(table));
            source.exec(QStringLiteral("UPDATE %1 SET diagram1 = '', question_type = NULL, answer4 = '' WHERE ID = 202")
                            .arg(table));
            source.exec(QStringLiteral("UPDATE %1 SET answer3 = NULL, explanation = ? WHERE ID = 203").arg(table),
                        {QStringLiteral("x").repeated(1500)});
            source.exec(QStringLiteral("UPDATE %1 SET explanation = ?, question = ? WHERE ID = 204").arg(table),
                        {longMemo, QStringLiteral("Line one\r\n\tLine two ")});
            source.exec(QStringLiteral("UPDATE %1 SET explanation = '' WHERE ID = 205").arg(table));
        }
        source.exec(QStringLiteral("INSERT INTO tblRandom VALUES (1, 204), (2, 201)"));
        source.exec(QStringLiteral("INSERT INTO showans (id) VALUES (204)"));
        source.exec(
            QStringLiteral("INSERT INTO [Test Information] VALUES ('Practice test', 'Authors', '2026', ?, '', '60')"),
            {QStringLiteral("About the test. ").repeated(40)});

        QList<jetwriter::Table> tables = accessTablesOf(source.bankPath(), {{"exam2", "EXAM2"},
                                                                            {"tblRandom", "tblrandom"},
                                                                            {"tblRandom.ID", "id"},
                                                                            {"Test Information", "TEST INFORMATION"}});
        tables.append({"Notes", {{"note", Type::Text}, {"seen", Type::YesNo}}, {{"kept", 1}, {QVariant(), 0}}});
        QTemporaryDir dir;
        const QString access = dir.filePath(QStringLiteral("bank.mdb"));
        QString error;
        QVERIFY2(jetwriter::write(access, tables, &error), qPrintable(error));

        const QString converted = dir.filePath(QStringLiteral("converted.mdb"));
        const Result<jet::ImportReport> report = jet::importAccessFile(access, converted);
        QVERIFY2(report, qPrintable(report.error()));
        QVERIFY2(report->problems.isEmpty(), qPrintable(report->problems.join('\n')));
        QCOMPARE(report->tables.size(), tables.size());

        compareBankTables(converted, source.bankPath());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shown(rowsOf(converted, QStringLiteral("Notes"))),
                 (QList<QStringList>{{"<Null>", "0"}, {"\"kept\"", "1"}}));
        QCOMPARE(rowsOf(converted, QStringLiteral("exam22"))[3][10].toString().size(), longMemo.size());
    }

    // An Access file of no tables at all is no bank either: the result is a
    // database file whose check names what is missing, not an empty file.
    void aFileOfNoTablesConvertsToAnIncompleteBank()
    {
        QTemporaryDir dir;
        const QString access = dir.filePath(QStringLiteral("none.mdb"));
        QVERIFY(jetwriter::write(access, {}));
        const QString converted = dir.filePath(QStringLiteral("converted.mdb"));
        const Result<jet::ImportReport> report = jet::importAccessFile(access, converted);
        QVERIFY2(report, qPrintable(report.error()));
        QVERIFY(report->tables.isEmpty());
        QList<bank::CheckProblem> problems;
        banktool::checkBank(converted, bank::collectInto(problems));
        QVERIFY(!problems.isEmpty());
        QCOMPARE(problems.first().text(), QStringLiteral("exam 1: table \"exam1\" is missing"));
    }

    // The bundled sample bank as an Access file, through the bank tool: each
    // table with its rows, and a clean check of the result (the exhibit
    // pictures are beside it).
    void theSampleBankImportsWithTheBankTool()
    {
        QTemporaryDir dir;
        QString printed;
        QString errors;
        QTextStream out(&printed);
        QTextStream err(&errors);
        QCOMPARE(banktool::buildCommand(QStringLiteral(CORVANTIS_BANK_SOURCES), dir.path(), out, err), 0);
        const QString built = dir.filePath(QStringLiteral("varnex09.mdb"));
        const QString access = dir.filePath(QStringLiteral("access.mdb"));
        QString error;
        QVERIFY2(jetwriter::write(access, accessTablesOf(built), &error), qPrintable(error));

        printed.clear();
        const QString converted = dir.filePath(QStringLiteral("converted.mdb"));
        QCOMPARE(banktool::runTool({QStringLiteral("import"), access, converted}, out, err), 0);
        out.flush();
        const QStringList lines = printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("table \"exam1\": 60 rows"));
        QVERIFY2(lines.contains(QStringLiteral("table \"Test Information\": 1 rows")), qPrintable(printed));
        QCOMPARE(lines.last(), QStringLiteral("check OK: 180 questions in 3 exams"));
        QCOMPARE(lines.size(), bank::requiredTables().size() + 2);
        compareBankTables(converted, built);
    }

    // A user's own Access bank, from the menu to the score sheet: the program
    // asks, keeps the original, converts, and the exam runs on the new bank.
    void aWholeExamRunsAfterYes()
    {
        ProgramFixture program;
        program.bank.addQuestions(1, 1, 60);
        program.bank.addTestInformation();
        const QString error = turnIntoAccessBank(program.bank);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString bank = program.bank.bankPath();
        QVERIFY(jet::isAccessFile(bank));
        const QByteArray original = digest(bank);

        program.fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        program.fakes.prompts.queueInput(QStringLiteral("Ada"));
        child<QAction>(program.window(WindowId::Main), QStringLiteral("mnuExamsub1"))->trigger();
        QVERIFY2(program.unexpectedPrompts().isEmpty(), qPrintable(program.unexpectedPrompts()));
        // The name first, then the question when the test information needs the bank.
        QCOMPARE(program.fakes.prompts.shown().size(), 2);
        QCOMPARE(program.fakes.prompts.shown()[1].kind, FakePrompts::Shown::YesNo);
        QVERIFY(program.isVisible(WindowId::TestInformation));
        QCOMPARE(child<QLabel>(program.window(WindowId::TestInformation), QStringLiteral("lblProductName"))->text(),
                 QStringLiteral("Practice test"));

        program.click(WindowId::TestInformation, QStringLiteral("Command1"));
        program.click(WindowId::StartNotice, QStringLiteral("OKButton"));
        QVERIFY(program.isVisible(WindowId::Exam));
        // Every question's key is choice 1: answer all but the last two rightly.
        for (int number = 1; number <= 60; ++number) {
            if (number <= 58)
                program.click(WindowId::Exam, QStringLiteral("Option1"));
            program.click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        }
        program.endExam();

        QVERIFY(program.isVisible(WindowId::ScoreSheet));
        QCOMPARE(child<QLabel>(program.window(WindowId::ScoreSheet), QStringLiteral("lblScoreObtained"))->text(),
                 QStringLiteral("966/1000"));
        QCOMPARE(digest(QDir(program.bank.folder()).filePath(QStringLiteral("varnex09.access.mdb"))), original);
        QVERIFY(!jet::isAccessFile(bank));
        QCOMPARE(program.bank.value(QStringLiteral("SELECT count(*) FROM exam1 WHERE correctanswer1 = 1")).toInt(), 58);
        QVERIFY(program.unexpectedPrompts().isEmpty());
    }

    // A bank damaged half-way through: Yes gives a message that says so, the
    // original is back where and as it was, and nothing else is left behind.
    void aFailedConversionLeavesTheOriginal()
    {
        ProgramFixture program;
        program.bank.addQuestions(1, 1, 60);
        const QString error = turnIntoAccessBank(program.bank);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString bank = program.bank.bankPath();
        QVERIFY(QFile::resize(bank, QFileInfo(bank).size() / 2));
        const QByteArray original = digest(bank);
        const QStringList files = QDir(program.bank.folder()).entryList(QDir::Files | QDir::Hidden);

        program.fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        program.app.windows().show(WindowId::TestInformation);

        const auto &shown = program.fakes.prompts.shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.contains(QStringLiteral("could not be converted"))
                     && shown[1].text.contains(QStringLiteral("is damaged"))
                     && shown[1].text.contains(QStringLiteral("The original was left as it was.")),
                 qPrintable(shown[1].text));
        QVERIFY(!program.window(WindowId::TestInformation));
        QVERIFY(program.isVisible(WindowId::Main));
        QCOMPARE(digest(bank), original);
        QCOMPARE(QDir(program.bank.folder()).entryList(QDir::Files | QDir::Hidden), files);
        QVERIFY(program.unexpectedPrompts().isEmpty());
    }

    // The Access reader library reads through a null pointer when a table's
    // usage map cannot be found (here the catalog's, on page 2). The
    // conversion runs apart, so the program lives on: a message, the
    // original as it was, nothing else left behind.
    void aFileThatCrashesTheReaderGivesAMessage()
    {
        ProgramFixture program;
        program.bank.addQuestions(1, 1, 60);
        const QString error = turnIntoAccessBank(program.bank);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString bank = program.bank.bankPath();
        {
            QFile file(bank);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(2 * 4096 + 55)); // the row of the usage map in the catalog's definition
            QVERIFY(file.putChar('\xb0'));
        }
        const QByteArray original = digest(bank);
        const QStringList files = QDir(program.bank.folder()).entryList(QDir::Files | QDir::Hidden);

        program.fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        program.app.windows().show(WindowId::TestInformation);

        const auto &shown = program.fakes.prompts.shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.contains(QStringLiteral("could not be converted"))
                     && shown[1].text.contains(QStringLiteral("its pages are damaged"))
                     && shown[1].text.contains(QStringLiteral("The original was left as it was.")),
                 qPrintable(shown[1].text));
        QVERIFY(program.isVisible(WindowId::Main));
        QCOMPARE(digest(bank), original);
        QCOMPARE(QDir(program.bank.folder()).entryList(QDir::Files | QDir::Hidden), files);
    }
};

QTEST_MAIN(TestAccessBank)
#include "tst_accessbank.moc"
