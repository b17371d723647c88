/*
 * Drives the bank command-line tool end to end: small YAML sources are written into a temporary
 * src folder, runTool runs build, check, add or import, and the test reads back the exit code, the
 * printed text and the files left behind. Most tests first build a good bank with buildGood(),
 * then damage it with SQL through SqlFile or by replacing a picture, and only then run the check,
 * so each fault is the only one present. SqlFile connections are scoped so they are closed before
 * the tool or checkBank opens the same file. Every test uses its own QTemporaryDir, so no state is
 * shared between tests.
 */
#include "BankSource.h"
#include "BankTool.h"
#include "ExhibitDrawer.h"
#include "support/BankToolRun.h"

#include "core/db/BankCheck.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// A small bank in YAML: two questions an exam, one topology exhibit using
// every node kind and one console exhibit. Flow-style questions keep each on
// one line, so a fault's line number is plain to see.
QMap<QString, QString> goodSources()
{
    QMap<QString, QString> files;
    // q101 uses a block scalar, so the two question lines keep their line break and lose the
    // trailing one; correct [3] becomes the marks "0010". q102 lists its correct answers as [4,
    // 1], out of order, and still gives "1001".
    files[QStringLiteral("exam1.yaml")] = QStringLiteral(
        "exam: 1\n"
        "questions:\n"
        "  - id: 101\n"
        "    type: single_answer\n"
        "    question: |-\n"
        "      Which layer segments data?\n"
        "      Pick one.\n"
        "    answers: [\"Network\", \"Session\", \"Transport\", \"Link\"]\n"
        "    correct: [3]\n"
        "    explanation: The transport layer.\n"
        "  - {id: 102, type: multiple_answer, question: \"Which two?\", answers: [a, b, c, d], correct: [4, 1],"
        " explanation: E102, exhibit: e1-topology.png}\n");
    // Only question 201 names an exhibit here; it must match the console exhibit described in
    // exhibits/exam2.yaml.
    files[QStringLiteral("exam2.yaml")] = QStringLiteral(
        "exam: 2\n"
        "questions:\n"
        "  - {id: 201, type: single_answer, question: Q201, answers: [a, b, c, d], correct: [1], explanation: E201,"
        " exhibit: e2-console.png}\n"
        "  - {id: 202, type: single_answer, question: Q202, answers: [a, b, c, d], correct: [3], explanation: E202}\n");
    // Exam 3 has no exhibit; question 302 marks three answers correct, giving "1110" in its key
    // table.
    files[QStringLiteral("exam3.yaml")] = QStringLiteral(
        "exam: 3\n"
        "questions:\n"
        "  - {id: 301, type: single_answer, question: Q301, answers: [a, b, c, d], correct: [4], explanation: E301}\n"
        "  - {id: 302, type: multiple_answer, question: Q302, answers: [a, b, c, d], correct: [1, 2, 3],"
        " explanation: E302}\n");
    // The date and the question count are quoted so they stay strings; the build stores these six
    // fields as the single row of [Test Information] in this order, with the two description lines
    // joined by a line break.
    files[QStringLiteral("test-information.yaml")] = QStringLiteral("test_name: Practice test\n"
                                                                    "author_name: Question team\n"
                                                                    "copyright_date: \"2026\"\n"
                                                                    "test_description: |-\n"
                                                                    "  Two lines\n"
                                                                    "  of description.\n"
                                                                    "test_disclaimer: A learning aid.\n"
                                                                    "number_of_questions: \"60\"\n");
    // width and height give the drawn picture's size, checked as 900 x 420 after a build. The
    // doubled backslash leaves a YAML escape inside a quoted string, so R1's label has two lines.
    // Each node kind appears once.
    files[QStringLiteral("exhibits/exam1.yaml")] =
        QStringLiteral("exhibits:\n"
                       "  - file: e1-topology.png\n"
                       "    kind: topology\n"
                       "    title: \"Exhibit: every kind of node\"\n"
                       "    width: 900\n"
                       "    height: 420\n"
                       "    nodes:\n"
                       "      - {name: R1, kind: router, x: 100, y: 110, label: \"Lo0 10.255.0.1\\nge0 10.0.0.1\"}\n"
                       "      - {name: SW1, kind: switch, x: 300, y: 110}\n"
                       "      - {name: L3, kind: l3switch, x: 500, y: 110}\n"
                       "      - {name: FW, kind: firewall, x: 700, y: 110}\n"
                       "      - {name: SRV, kind: server, x: 100, y: 270}\n"
                       "      - {name: PC, kind: host, x: 300, y: 270}\n"
                       "      - {name: WAN, kind: cloud, x: 500, y: 270}\n"
                       "      - {name: AP1, kind: ap, x: 700, y: 270}\n"
                       "      - {name: NAS, kind: storage, x: 820, y: 270}\n"
                       "    links:\n"
                       "      - {from: R1, to: SW1, label: \"ge0 - ge1\"}\n"
                       "      - {from: SW1, to: PC, style: dashed}\n"
                       "    notes: [\"All links are 1 Gb/s\"]\n");
    // A console exhibit draws its title and the lines of its block scalar; its size is not given
    // in the source.
    files[QStringLiteral("exhibits/exam2.yaml")] = QStringLiteral("exhibits:\n"
                                                                  "  - file: e2-console.png\n"
                                                                  "    kind: console\n"
                                                                  "    title: \"edge-rt1# show route\"\n"
                                                                  "    lines: |-\n"
                                                                  "      C 10.0.0.0/24 is directly connected, ge0\n"
                                                                  "      S 0.0.0.0/0 via 10.0.0.254\n");
    return files;
}

void writeSources(const QString &dir, const QMap<QString, QString> &files)
{
    // Makes src and src/exhibits even when no exhibit file is written.
    QDir().mkpath(dir + QStringLiteral("/exhibits"));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(QDir(dir).filePath(it.key()));
        // A null value leaves the file out, so a test can remove one source from goodSources(); an
        // empty but non-null string would write an empty file instead.
        if (it.value().isNull())
            continue; // left out
        // Truncate, so a shorter replacement leaves no tail of the earlier content.
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.fileName()));
        file.write(it.value().toUtf8());
    }
}

// An unopenable file gives empty bytes, so tests that need a picture check for non-empty before
// comparing two builds.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A connection of the test's own to a bank file, gone with the object.
class SqlFile
{
public:
    // A UUID in the connection name keeps each SqlFile's connection apart from every other
    // connection in the process. A bank that cannot be opened ends the whole run, since no later
    // step of the test would mean anything.
    explicit SqlFile(const QString &path)
        : m_name(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("test bank cannot be opened: %s", qPrintable(db.lastError().text()));
    }
    // Close first, then remove; the handle from database() is a temporary, so no copy of the
    // connection is still held when it is removed. The second argument keeps database() from
    // opening it again.
    ~SqlFile()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    // A failing setup statement ends the run, since the scenario it was meant to build would not
    // exist.
    void exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (!query.exec(sql))
            qFatal("test SQL failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }

    // The rows of a query, each as its columns joined with "|", Null as "NULL".
    QStringList rows(const QString &sql)
    {
        // Each row becomes its columns joined by "|", with Null as the text NULL. Example:
        // question 101 of exam11 reads "101|...|0010|The transport layer.|NULL|single_answer",
        // NULL being diagram1 as the question names no exhibit.
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (!query.exec(sql))
            qFatal("test SQL failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        QStringList result;
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns.append(query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            result.append(columns.join(QLatin1Char('|')));
        }
        return result;
    }

private:
    QString m_name;
};

} // namespace

class TstBankTool : public QObject
{
    Q_OBJECT

private slots:
    void buildWritesTheBank();
    void buildFaultsWriteNothing_data();
    void buildFaultsWriteNothing();
    void buildWritesTheObjectives();
    void buildWarnsAboutDrawings_data();
    void buildWarnsAboutDrawings();
    void picturesAreTheSameEveryBuild();
    void consoleCanvasFitsTheText();
    void checkFindsProblems_data();
    void checkFindsProblems();
    void checkNeverChangesTheFile();
    void commandLine();
    void addTakesTheFilesEncoding_data();
    void addTakesTheFilesEncoding();
    void importConvertsAndChecks();

private:
    // Builds goodSources() with changes into dir/out; the bank file's path.
    QString buildGood(const QTemporaryDir &dir, const QMap<QString, QString> &changes = {});
};

// Entries in changes replace or add source files (a null value leaves that file out). A failed
// build prints the tool's errors as a warning and gives an empty path, which callers test with
// QVERIFY.
QString TstBankTool::buildGood(const QTemporaryDir &dir, const QMap<QString, QString> &changes)
{
    QMap<QString, QString> files = goodSources();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        files[it.key()] = it.value();
    writeSources(dir.filePath(QStringLiteral("src")), files);
    const RunResult result =
        runTool({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out"))});
    if (result.code != 0)
        qWarning("%s", qPrintable(result.err));
    return result.code == 0 ? dir.filePath(QStringLiteral("out/varnex09.mdb")) : QString();
}

void TstBankTool::buildWritesTheBank()
{
    // A bank already in out/ must be replaced by the build, not left standing or kept beside the
    // new one.
    QTemporaryDir dir;
    // An older bank in the way is replaced.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    writeBytes(dir.filePath(QStringLiteral("out/varnex09.mdb")), "an older bank");

    writeSources(dir.filePath(QStringLiteral("src")), goodSources());
    const RunResult result =
        runTool({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out"))});
    QCOMPARE(result.code, 0);
    // The build prints one summary line per exam with its question count, multiple-answer count
    // and exhibit count.
    QVERIFY2(result.out.contains(QStringLiteral("exam 1: 2 questions, 1 multiple-answer, 1 with an exhibit")),
             qPrintable(result.out));
    QVERIFY2(result.out.contains(QStringLiteral("exam 3: 2 questions, 1 multiple-answer, 0 with an exhibit")),
             qPrintable(result.out));
    const QString bankPath = dir.filePath(QStringLiteral("out/varnex09.mdb"));

    {
        SqlFile bank(bankPath);
        // The four mark columns are concatenated into one string. exam11 holds the answer key,
        // exam1 the answer sheet with every mark 0, and the table names follow that pattern for
        // exams 2 and 3.
        const QString columns = QStringLiteral("SELECT ID, question, answer1, answer4, correctanswer1 || "
                                               "correctanswer2 || correctanswer3 || correctanswer4,"
                                               " explanation, diagram1, question_type FROM %1 ORDER BY ID");
        // Key marks traced: q101 correct [3] gives 0,0,1,0, that is "0010"; q102 correct [4, 1]
        // gives "1001". In the sheet below both read "0000".
        QCOMPARE(bank.rows(columns.arg(QStringLiteral("exam11"))),
                 QStringList({QStringLiteral("101|Which layer segments data?\nPick one.|Network|Link|0010|"
                                             "The transport layer.|NULL|single_answer"),
                              QStringLiteral("102|Which two?|a|d|1001|E102|e1-topology.png|multiple_answer")}));
        QCOMPARE(bank.rows(columns.arg(QStringLiteral("exam1"))),
                 QStringList({QStringLiteral("101|Which layer segments data?\nPick one.|Network|Link|0000|"
                                             "The transport layer.|NULL|single_answer"),
                              QStringLiteral("102|Which two?|a|d|0000|E102|e1-topology.png|multiple_answer")}));
        QCOMPARE(
            bank.rows(QStringLiteral("SELECT ID, correctanswer1 || correctanswer2 || correctanswer3 || correctanswer4"
                                     " FROM exam33 ORDER BY ID")),
            QStringList({QStringLiteral("301|0001"), QStringLiteral("302|1110")}));
        QCOMPARE(bank.rows(QStringLiteral("SELECT ID FROM exam2 ORDER BY ID")),
                 QStringList({QStringLiteral("201"), QStringLiteral("202")}));
        QCOMPARE(bank.rows(QStringLiteral("SELECT * FROM [Test Information]")),
                 QStringList({QStringLiteral("Practice test|Question team|2026|Two lines\nof description.|"
                                             "A learning aid.|60")}));
        // Both tables must exist but hold no rows in a fresh build.
        QCOMPARE(bank.rows(QStringLiteral("SELECT count(*) FROM tblRandom")), QStringList({QStringLiteral("0")}));
        QCOMPARE(bank.rows(QStringLiteral("SELECT count(*) FROM showans")), QStringList({QStringLiteral("0")}));
    }

    // Each exhibit is a real PNG that decodes, not just a file with that name.
    for (const QString &picture : {QStringLiteral("e1-topology.png"), QStringLiteral("e2-console.png")}) {
        QImageReader reader(dir.filePath(QStringLiteral("out/") + picture));
        QCOMPARE(reader.format(), QByteArray("png"));
        QVERIFY2(!reader.read().isNull(), qPrintable(picture));
    }
    // The topology picture takes its size from the exhibit's width and height.
    QCOMPARE(QImage(dir.filePath(QStringLiteral("out/e1-topology.png"))).size(), QSize(900, 420));
    // Nothing but the bank and its pictures is left in the folder.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral("e1-topology.png"), QStringLiteral("e2-console.png"),
                          QStringLiteral("varnex09.mdb")}));

    // collectInto appends each problem to found; the third argument is the number of questions
    // expected per exam (the good sources have 2). Six questions: three exams of two.
    QList<bank::CheckProblem> found;
    const bank::CheckReport report = banktool::checkBank(bankPath, bank::collectInto(found), 2);
    QStringList problems;
    for (const bank::CheckProblem &p : found)
        problems.append(p.text());
    QCOMPARE(problems, QStringList());
    QCOMPARE(report.questions, 6);
}

void TstBankTool::buildFaultsWriteNothing_data()
{
    QTest::addColumn<QString>("file");
    // Each row replaces one source file of goodSources(), so its fault is the only one in the
    // build.
    QTest::addColumn<QString>("content"); // a null text leaves the file out
    QTest::addColumn<QString>("expected");

    const QString head = QStringLiteral("exam: 1\nquestions:\n");
    const QString q102 = QStringLiteral(
        "  - {id: 102, type: multiple_answer, question: Q, answers: [a, b, c, d], correct: [1, 4], explanation: E,"
        " exhibit: e1-topology.png}\n");
    // Builds question 101 around the given fields, one question per source line.
    auto q101 = [](const QString &fields) { return QStringLiteral("  - {id: 101, %1}\n").arg(fields); };
    const QString good =
        QStringLiteral("type: single_answer, question: Q, answers: [a, b, c, d], correct: [2], explanation: E");

    QTest::newRow("YAML syntax") << "exam1.yaml" << head + q101(good) + QStringLiteral("  - {id: 102, type: [\n")
                                 << "exam1.yaml:5: YAML syntax error";
    QTest::newRow("missing field")
        << "exam1.yaml"
        << head + q101(QStringLiteral("type: single_answer, question: Q, answers: [a, b, c, d], correct: [2]")) + q102
        << "exam1.yaml:3: question 101: missing field 'explanation'";
    QTest::newRow("misspelt field") << "exam1.yaml" << head + q101(good + QStringLiteral(", exhibt: x.png")) + q102
                                    << "exam1.yaml:3: unknown field 'exhibt' in question 101";
    QTest::newRow("three answers")
        << "exam1.yaml"
        << head
               + q101(
                   QStringLiteral("type: single_answer, question: Q, answers: [a, b, c], correct: [2], explanation: E"))
               + q102
        << "exam1.yaml:3: question 101: needs exactly 4 answers, has 3";
    QTest::newRow("correct out of range")
        << "exam1.yaml"
        << head
               + q101(QStringLiteral(
                   "type: single_answer, question: Q, answers: [a, b, c, d], correct: [5], explanation: E"))
               + q102
        << "exam1.yaml:3: question 101: correct answer 5 is not one of 1..4";
    QTest::newRow("correct zero")
        << "exam1.yaml"
        << head
               + q101(QStringLiteral(
                   "type: single_answer, question: Q, answers: [a, b, c, d], correct: [0], explanation: E"))
               + q102
        << "exam1.yaml:3: question 101: correct answer 0 is not one of 1..4";
    QTest::newRow("single answer with two correct")
        << "exam1.yaml"
        << head
               + q101(QStringLiteral(
                   "type: single_answer, question: Q, answers: [a, b, c, d], correct: [2, 3], explanation: E"))
               + q102
        << "exam1.yaml:3: question 101: single_answer question needs exactly one correct answer, has 2";
    QTest::newRow("unknown type")
        << "exam1.yaml"
        << head + q101(QStringLiteral("type: single, question: Q, answers: [a, b, c, d], correct: [2], explanation: E"))
               + q102
        << "exam1.yaml:3: question 101: type 'single' is neither single_answer nor multiple_answer";
    QTest::newRow("duplicate ID") << "exam1.yaml" << head + q101(good) + q102 + q101(good)
                                  << "exam1.yaml:5: duplicate ID 101 (first at line 3)";
    QTest::newRow("wrong exam number") << "exam1.yaml" << QStringLiteral("exam: 2\nquestions:\n") + q101(good) + q102
                                       << "exam1.yaml:1: this file holds exam 1, but its field 'exam' says 2";
    const QString listed = QStringLiteral("exam: 1\nobjectives:\n  - {name: Routing, weight: 60}\n"
                                          "  - {name: Switching, weight: 40}\nquestions:\n");
    QTest::newRow("objective not in the exam's list")
        << "exam1.yaml" << listed + q101(good + QStringLiteral(", objective: Wireless")) + q102
        << "exam1.yaml:6: question 101: objective 'Wireless' is not in the exam's list of objectives";
    QTest::newRow("objective weight not above 0")
        << "exam1.yaml" << QString(listed).replace(QStringLiteral("weight: 40"), QStringLiteral("weight: 0")) + q102
        << "exam1.yaml:4: objective 2 of the list: weight 0 is not above 0";
    QTest::newRow("objective listed twice")
        << "exam1.yaml" << QString(listed).replace(QStringLiteral("Switching"), QStringLiteral("Routing")) + q102
        << "exam1.yaml:4: objective 'Routing' is listed twice (first at line 3)";
    QTest::newRow("objective without a weight")
        << "exam1.yaml" << QString(listed).replace(QStringLiteral(", weight: 40"), QString()) + q102
        << "exam1.yaml:4: objective 2 of the list: missing field 'weight'";
    QTest::newRow("exhibit named, not described")
        << "exam1.yaml" << head + q101(good + QStringLiteral(", exhibit: e1-missing.png")) + q102
        << "exam1.yaml:3: question 101: exhibit e1-missing.png is not described";
    QTest::newRow("exhibit described, not named")
        << "exhibits/exam2.yaml"
        << QStringLiteral("exhibits:\n"
                          "  - {file: e2-console.png, kind: console, title: T, lines: x}\n"
                          "  - {file: e2-spare.png, kind: console, title: T, lines: x}\n")
        << "exhibits/exam2.yaml:3: exhibit e2-spare.png is described but no question names it";
    QTest::newRow("link to an unknown node")
        << "exhibits/exam1.yaml"
        << QStringLiteral("exhibits:\n"
                          "  - file: e1-topology.png\n"
                          "    kind: topology\n"
                          "    title: T\n"
                          "    width: 400\n"
                          "    height: 300\n"
                          "    nodes:\n"
                          "      - {name: R1, kind: router, x: 100, y: 150}\n"
                          "    links:\n"
                          "      - {from: R1, to: R9}\n")
        << "exhibits/exam1.yaml:10: exhibit e1-topology.png: link names the node 'R9'";
    QTest::newRow("missing test information field")
        << "test-information.yaml"
        << QStringLiteral("test_name: T\nauthor_name: A\ncopyright_date: \"2026\"\ntest_description: D\n"
                          "number_of_questions: \"60\"\n")
        << "test-information.yaml:1: test information: missing field 'test_disclaimer'";
    // A null content leaves exam3.yaml out of the sources altogether.
    QTest::newRow("exam file missing") << "exam3.yaml" << QString() << "exam3.yaml: file not found";
}

void TstBankTool::buildFaultsWriteNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QMap<QString, QString> files = goodSources();
    files[file] = content;
    const QString source = dir.filePath(QStringLiteral("src"));
    writeSources(source, files);
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QByteArray oldBank("the bank of the last good build");
    writeBytes(out + QStringLiteral("/varnex09.mdb"), oldBank);

    const RunResult result = runTool({QStringLiteral("build"), source, out});
    // A fault exits 1, prints the message on stderr behind the full path of src and a slash,
    // prints nothing on stdout, leaves the old bank byte for byte and adds no picture or other
    // file beside it.
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(source + QLatin1Char('/') + expected), qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QCOMPARE(fileBytes(out + QStringLiteral("/varnex09.mdb")), oldBank);
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("varnex09.mdb")}));
}

// The exam's objectives in their order with their weights, and each
// question's; an exam without them has none, and the check is content.
void TstBankTool::buildWritesTheObjectives()
{
    // Adds two objectives to exam 1 with non-integer and integer weights, in an order that is not
    // sorted by name.
    QTemporaryDir dir;
    QString exam1 = goodSources().value(QStringLiteral("exam1.yaml"));
    exam1.replace(QStringLiteral("exam: 1\n"),
                  QStringLiteral("exam: 1\nobjectives:\n  - {name: \"2.0 Switching\", weight: 30}\n"
                                 "  - {name: \"1.0 Models\", weight: 70.5}\n"));
    // Only q101 is written in block style, so this replacement reaches q101 and no other question.
    exam1.replace(QStringLiteral("    type: single_answer\n"),
                  QStringLiteral("    type: single_answer\n    objective: \"1.0 Models\"\n"));
    // In the flow mapping the unquoted 2.0 Switching still reads as a string, the same text as the
    // quoted list entry.
    exam1.replace(QStringLiteral("explanation: E102,"), QStringLiteral("explanation: E102, objective: 2.0 Switching,"));
    const QString bankPath = buildGood(dir, {{QStringLiteral("exam1.yaml"), exam1}});
    QVERIFY(!bankPath.isEmpty());
    {
        SqlFile bank(bankPath);
        // rowid order is insertion order, so the objectives must be stored in the order the source
        // lists them, with 70.5 kept as it is.
        QCOMPARE(bank.rows(QStringLiteral("SELECT exam, objective, weight FROM exam_objectives ORDER BY rowid")),
                 QStringList({QStringLiteral("1|2.0 Switching|30"), QStringLiteral("1|1.0 Models|70.5")}));
        QCOMPARE(bank.rows(QStringLiteral("SELECT exam, ID, objective FROM question_objectives ORDER BY ID")),
                 QStringList({QStringLiteral("1|101|1.0 Models"), QStringLiteral("1|102|2.0 Switching")}));
    }
    QList<bank::CheckProblem> found;
    // A bank with objectives passes the check with no problem.
    QVERIFY(banktool::checkBank(bankPath, bank::collectInto(found), 2).ok());
}

void TstBankTool::buildWarnsAboutDrawings_data()
{
    QTest::addColumn<QString>("drawing"); // nodes and links of a 400 x 300 topology
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("warnings");

    // Example: node R2 at x 390 spans 364..416 in the warning, 26 on each side, which passes the
    // 400-pixel width.
    QTest::newRow("node off the canvas")
        << "    nodes:\n"
           "      - {name: R1, kind: router, x: 100, y: 150}\n"
           "      - {name: R2, kind: router, x: 390, y: 150}\n"
        << "exhibits/exam1.yaml:9: warning: exhibit e1-topology.png: node R2 (x 364..416, y 124.." << 1;
    QTest::newRow("node under the title bar")
        << "    nodes:\n"
           "      - {name: R1, kind: router, x: 100, y: 150}\n"
           "      - {name: R2, kind: router, x: 300, y: 30}\n"
        << "exhibits/exam1.yaml:9: warning: exhibit e1-topology.png: node R2 (x 274..326, y 4.." << 1;
    QTest::newRow("unknown kind")
        << "    nodes:\n"
           "      - {name: R1, kind: router, x: 100, y: 150}\n"
           "      - {name: PBX, kind: telephone, x: 300, y: 150}\n"
        << "exhibits/exam1.yaml:9: warning: exhibit e1-topology.png: node PBX has the unknown kind 'telephone'" << 1;
    QTest::newRow("link label over its nodes")
        << "    nodes:\n"
           "      - {name: R1, kind: router, x: 120, y: 150}\n"
           "      - {name: R2, kind: router, x: 220, y: 150}\n"
           "    links:\n"
           "      - {from: R1, to: R2, label: \"a label too long for this link\"}\n"
        << "exhibits/exam1.yaml:11: warning: exhibit e1-topology.png: the label of the link R1 - R2 covers node R1"
        << 2;
}

void TstBankTool::buildWarnsAboutDrawings()
{
    QFETCH(QString, drawing);
    QFETCH(QString, expected);
    QFETCH(int, warnings);

    QTemporaryDir dir;
    QMap<QString, QString> files = goodSources();
    files[QStringLiteral("exhibits/exam1.yaml")] = QStringLiteral("exhibits:\n"
                                                                  "  - file: e1-topology.png\n"
                                                                  "    kind: topology\n"
                                                                  "    title: T\n"
                                                                  "    width: 400\n"
                                                                  "    height: 300\n")
                                                   + drawing;
    writeSources(dir.filePath(QStringLiteral("src")), files);
    const RunResult result =
        runTool({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out"))});
    // Warnings do not stop the build: exit 0, the warning text on stderr, exactly the given number
    // of "warning:" lines, and the picture is still drawn.
    QCOMPARE(result.code, 0);
    QVERIFY2(result.err.contains(expected), qPrintable(result.err));
    QCOMPARE(result.err.count(QStringLiteral("warning:")), warnings);
    QVERIFY(!QImage(dir.filePath(QStringLiteral("out/e1-topology.png"))).isNull());
}

void TstBankTool::picturesAreTheSameEveryBuild()
{
    // Two builds in different folders must give byte-identical pictures, so nothing that varies
    // between runs or paths may end up in the PNG.
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(!buildGood(first).isEmpty());
    QVERIFY(!buildGood(second).isEmpty());
    for (const QString &picture : {QStringLiteral("out/e1-topology.png"), QStringLiteral("out/e2-console.png")}) {
        const QByteArray bytes = fileBytes(first.filePath(picture));
        QVERIFY(!bytes.isEmpty());
        QVERIFY2(bytes == fileBytes(second.filePath(picture)), qPrintable(picture));
    }
}

void TstBankTool::consoleCanvasFitsTheText()
{
    // drawExhibit is called directly, without a build or a source file.
    banktool::Exhibit small;
    small.file = QStringLiteral("c.png");
    small.kind = QStringLiteral("console");
    small.title = QStringLiteral("$ ls");
    small.lines = QStringLiteral("a\nb");
    banktool::Exhibit large = small;
    // 150 x's, then 29 line breaks, then "end": 30 lines, the first very wide and the last short.
    large.lines = QString(150, QLatin1Char('x')) + QStringLiteral("\n").repeated(29) + QStringLiteral("end");

    const QImage smallImage = banktool::drawExhibit(small);
    const QImage largeImage = banktool::drawExhibit(large);
    QVERIFY(!smallImage.isNull());
    // 150 columns of a 12-pixel monospace font are over 1000 pixels; 30 lines over 400.
    QVERIFY2(largeImage.width() > 1000, qPrintable(QString::number(largeImage.width())));
    QVERIFY2(largeImage.height() > 400, qPrintable(QString::number(largeImage.height())));
    QVERIFY(smallImage.width() < 500 && smallImage.height() < 150);
    // The last line is on the canvas: its bottom rows are not all background.
    const QRgb background = largeImage.pixel(largeImage.width() - 2, largeImage.height() - 2);
    bool inked = false;
    // Looks for ink in the bottom 40 rows and the leftmost 60 columns, where the last line "end"
    // should be drawn.
    for (int y = largeImage.height() - 40; y < largeImage.height() && !inked; ++y)
        for (int x = 0; x < 60 && !inked; ++x)
            inked = largeImage.pixel(x, y) != background;
    QVERIFY(inked);
}

void TstBankTool::checkFindsProblems_data()
{
    QTest::addColumn<QStringList>("sql");
    // The picture is a file name in out/; the same column can also name the bank file itself.
    QTest::addColumn<QString>("picture");    // a picture to break
    // Empty bytes delete the file rather than writing an empty one.
    QTest::addColumn<QByteArray>("content"); // its new bytes; empty: deleted
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("good bank") << none << QString() << QByteArray() << QStringList();
    // Renaming through a temporary name changes only the case of the table and column names; the
    // check still finds both, so it matches names regardless of case.
    QTest::newRow("names in another case")
        << QStringList{QStringLiteral("ALTER TABLE exam1 RENAME TO renamed"),
                       QStringLiteral("ALTER TABLE renamed RENAME TO EXAM1"),
                       QStringLiteral("ALTER TABLE exam1 RENAME COLUMN diagram1 TO d"),
                       QStringLiteral("ALTER TABLE exam1 RENAME COLUMN d TO DIAGRAM1")}
        << QString() << QByteArray() << QStringList();
    QTest::newRow("table missing") << QStringList{QStringLiteral("DROP TABLE showans")} << QString() << QByteArray()
                                   << QStringList{QStringLiteral("table \"showans\" is missing")};
    // The field name in the message is not quoted, while table names are.
    QTest::newRow("field missing") << QStringList{QStringLiteral("ALTER TABLE exam22 DROP COLUMN explanation")}
                                   << QString() << QByteArray()
                                   << QStringList{QStringLiteral("exam 2: table \"exam22\" has no field explanation")};
    // Removing 302 from the sheet leaves it only in the key table.
    QTest::newRow("question only in the key")
        << QStringList{QStringLiteral("DELETE FROM exam3 WHERE ID = 302")} << QString() << QByteArray()
        << QStringList{QStringLiteral("exam 3, ID 302: in exam33 but not in exam3")};
    QTest::newRow("question only in the sheet")
        << QStringList{QStringLiteral("INSERT INTO exam1 (ID, question_type) VALUES (150, 'single_answer')")}
        << QString() << QByteArray() << QStringList{QStringLiteral("exam 1, ID 150: in exam1 but not in exam11")};
    // Each key mark must be 0 or 1; a 2 is reported with the field, its value and the table.
    QTest::newRow("mark 2") << QStringList{QStringLiteral("UPDATE exam11 SET correctanswer2 = 2 WHERE ID = 102")}
                            << QString() << QByteArray()
                            << QStringList{
                                   QStringLiteral("exam 1, ID 102: correctanswer2 is \"2\" in exam11, not 0 or 1")};
    // A converted bank may lack the NOT NULL of a built one.
    QTest::newRow("mark Null") << QStringList{QStringLiteral("CREATE TABLE loose AS SELECT * FROM exam33"),
                                              QStringLiteral("DROP TABLE exam33"),
                                              QStringLiteral("ALTER TABLE loose RENAME TO exam33"),
                                              QStringLiteral("UPDATE exam33 SET correctanswer1 = NULL WHERE ID = 301")}
                               << QString() << QByteArray()
                               << QStringList{
                                      QStringLiteral("exam 3, ID 301: correctanswer1 is Null in exam33, not 0 or 1")};
    // Question 202 has correct [3], so setting answer 1 as well gives two marks.
    QTest::newRow("single answer, two marks")
        << QStringList{QStringLiteral("UPDATE exam22 SET correctanswer1 = 1 WHERE ID = 202")} << QString()
        << QByteArray()
        << QStringList{QStringLiteral("exam 2, ID 202: single-answer question has 2 correct marks in exam22")};
    // Clearing the only mark of 202 leaves none.
    QTest::newRow("single answer, no mark")
        << QStringList{QStringLiteral("UPDATE exam22 SET correctanswer3 = 0 WHERE ID = 202")} << QString()
        << QByteArray()
        << QStringList{QStringLiteral("exam 2, ID 202: single-answer question has 0 correct marks in exam22")};
    // 302 had answers 1 to 3 marked and answer 4 clear, so clearing the first three leaves no
    // correct mark.
    QTest::newRow("multiple answer, no mark")
        << QStringList{QStringLiteral("UPDATE exam33 SET correctanswer1 = 0, correctanswer2 = 0, correctanswer3 = 0"
                                      " WHERE ID = 302")}
        << QString() << QByteArray()
        << QStringList{QStringLiteral("exam 3, ID 302: question has no correct mark in exam33")};
    // Marks in the answer sheet give only a warning, not a fault.
    QTest::newRow("candidate's marks left in the sheet")
        << QStringList{QStringLiteral("UPDATE exam1 SET correctanswer2 = 1 WHERE ID = 101")} << QString()
        << QByteArray() << QStringList{QStringLiteral("warning: exam 1, ID 101: answer sheet exam1 has marks set")};
    // A bank may have no objective tables at all; the check then reports nothing about objectives.
    QTest::newRow("no tables of objectives")
        << QStringList{QStringLiteral("DROP TABLE question_objectives"), QStringLiteral("DROP TABLE exam_objectives")}
        << QString() << QByteArray() << QStringList();
    // Once 302 has an objective, 301, which has none, is warned about.
    QTest::newRow("a question without an objective where another has one")
        << QStringList{QStringLiteral("INSERT INTO question_objectives VALUES (3, 302, 'Storage')")} << QString()
        << QByteArray()
        << QStringList{QStringLiteral("warning: exam 3, ID 301: question has no objective, though other questions "
                                      "of the exam have one")};
    {
        // Twelve more questions without one: the first ten by ID are named, then how many more.
        QStringList copies{QStringLiteral("INSERT INTO question_objectives VALUES (3, 302, 'Storage')")};
        QStringList expected;
        expected << QStringLiteral("warning: exam 3, ID 301: question has no objective, though other questions "
                                   "of the exam have one");
        // Each source table gets a temporary copy of row 302; each round sets the copy's ID and
        // inserts it again, adding IDs 311 to 322 to both sheet and key, twelve questions without
        // an objective.
        for (const QString &table : {QStringLiteral("exam3"), QStringLiteral("exam33")}) {
            copies << QStringLiteral("CREATE TEMP TABLE copy_%1 AS SELECT * FROM %1 WHERE ID = 302").arg(table);
            for (int id = 311; id <= 322; ++id)
                copies << QStringLiteral("UPDATE copy_%1 SET ID = %2").arg(table).arg(id)
                       << QStringLiteral("INSERT INTO %1 SELECT * FROM copy_%1").arg(table);
        }
        // Of the thirteen without an objective (301 and 311..322), the first ten by ID are named:
        // 301 and 311..319. The remaining 320, 321 and 322 make the "3 more".
        for (int id = 311; id <= 319; ++id)
            expected << QStringLiteral("warning: exam 3, ID %1: question has no objective, though other questions "
                                       "of the exam have one")
                            .arg(id);
        expected << QStringLiteral("warning: exam 3: 3 more questions have no objective, though other questions of "
                                   "the exam have one");
        QTest::newRow("many questions without an objective") << copies << QString() << QByteArray() << expected;
    }
    // Exam 2 lists only Services; 201 uses it and passes, 202 uses QoS and is warned about.
    QTest::newRow("an objective the exam's list does not name")
        << QStringList{QStringLiteral("INSERT INTO exam_objectives VALUES (2, 'Services', 100)"),
                       QStringLiteral("INSERT INTO question_objectives VALUES (2, 201, 'Services'), (2, 202, 'QoS')")}
        << QString() << QByteArray()
        << QStringList{QStringLiteral("warning: exam 2, ID 202: objective \"QoS\" is not in the exam's list")};
    QTest::newRow("picture deleted") << none << QStringLiteral("e1-topology.png") << QByteArray()
                                     << QStringList{
                                            QStringLiteral("exam 1, ID 102: exhibit \"e1-topology.png\" not found")};
    // A valid PNG signature followed by junk: the file is found but does not decode.
    QTest::newRow("picture damaged") << none << QStringLiteral("e2-console.png")
                                     << QByteArray("\x89PNG\r\n\x1a\n but then nothing")
                                     << QStringList{QStringLiteral(
                                            "exam 2, ID 201: exhibit \"e2-console.png\" cannot be read as an image")};
    // An absolute path in diagram1 is refused even though the named file exists.
    QTest::newRow("picture named by an absolute path")
        << QStringList{QStringLiteral("UPDATE exam11 SET diagram1 = '/etc/hostname' WHERE ID = 102")} << QString()
        << QByteArray()
        << QStringList{
               QStringLiteral("exam 1, ID 102: exhibit refused: The exhibit picture \"/etc/hostname\" is named by "
                              "an absolute path")};
    // The path climbs out with .. and comes back to out/e1-topology.png, a file that exists, and
    // is still refused because it leaves the bank's folder.
    QTest::newRow("picture outside the folder")
        << QStringList{QStringLiteral("UPDATE exam11 SET diagram1 = '../out/e1-topology.png' WHERE ID = 102")}
        << QString() << QByteArray()
        << QStringList{QStringLiteral("exam 1, ID 102: exhibit refused: The exhibit picture \"../out/e1-topology.png\" "
                                      "lies outside the folder")};
    // Removing 302 from sheet and key leaves exam 3 with 1 question where the third argument of
    // checkBank asks for 2.
    QTest::newRow("question count") << QStringList{QStringLiteral("DELETE FROM exam3 WHERE ID = 302"),
                                                   QStringLiteral("DELETE FROM exam33 WHERE ID = 302")}
                                    << QString() << QByteArray()
                                    << QStringList{QStringLiteral("exam 3: exam33 holds 1 questions, expected 2")};
    QTest::newRow("no test information") << QStringList{QStringLiteral("DELETE FROM [Test Information]")} << QString()
                                         << QByteArray()
                                         << QStringList{QStringLiteral("table \"Test Information\" has no rows")};
    // The explicit length of 17 keeps the embedded zero bytes. The bank file itself is replaced
    // with a header that is not SQLite's.
    QTest::newRow("not an SQLite file") << none << QStringLiteral("varnex09.mdb")
                                        << QByteArray("Standard Jet DB\0\0", 17)
                                        << QStringList{QStringLiteral("is not an SQLite database file")};
    QTest::newRow("bank file missing") << none << QStringLiteral("varnex09.mdb") << QByteArray()
                                       << QStringList{QStringLiteral("not found")};
}

// Each row applies its SQL to a freshly built bank, then breaks or deletes the named file, then
// checks; expected texts must each be contained in the problem at the same place, and the counts
// must agree.
void TstBankTool::checkFindsProblems()
{
    QFETCH(QStringList, sql);
    QFETCH(QString, picture);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString bankPath = buildGood(dir);
    QVERIFY(!bankPath.isEmpty());
    // The SqlFile goes out of scope here, so its connection is closed before checkBank opens the
    // file.
    if (!sql.isEmpty()) {
        SqlFile bank(bankPath);
        for (const QString &statement : sql)
            bank.exec(statement);
    }
    if (!picture.isEmpty()) {
        const QString path = dir.filePath(QStringLiteral("out/") + picture);
        if (content.isEmpty())
            QVERIFY(QFile::remove(path));
        else
            writeBytes(path, content);
    }

    QList<bank::CheckProblem> found;
    banktool::checkBank(bankPath, bank::collectInto(found), 2);
    // For rows with nothing to find, the bank must also pass when only 1 question per exam is
    // asked for.
    if (expected.isEmpty()) { // more questions than an exam draws are fine
        QList<bank::CheckProblem> fewerDrawn;
        QVERIFY(banktool::checkBank(bankPath, bank::collectInto(fewerDrawn), 1).ok());
    }
    QStringList problems;
    for (const bank::CheckProblem &p : found)
        problems.append(p.text());
    QCOMPARE(problems.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(problems[i].contains(expected[i]), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TstBankTool::checkNeverChangesTheFile()
{
    QTemporaryDir dir;
    const QString bankPath = buildGood(dir);
    QVERIFY(!bankPath.isEmpty());
    // Hidden files included, so a journal or WAL side file left by the check would show up.
    const QStringList before = QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden);

    // As built; with problems; and as the program leaves it, in WAL mode.
    for (const QString &statement : {QString(), QStringLiteral("UPDATE exam1 SET correctanswer1 = 7"),
                                     QStringLiteral("PRAGMA journal_mode=WAL")}) {
        if (!statement.isEmpty()) {
            SqlFile bank(bankPath);
            bank.exec(statement);
        }
        const QByteArray bytes = fileBytes(bankPath);
        QList<bank::CheckProblem> problems;
        const bank::CheckReport report = banktool::checkBank(bankPath, bank::collectInto(problems), 2);
        // The check still counts three exams when marks are invalid, and the file's bytes and the
        // folder's listing stay the same in each of the three states.
        QVERIFY2(report.exams == 3, qPrintable(statement));
        QCOMPARE(fileBytes(bankPath), bytes);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), before);
    }
}

void TstBankTool::commandLine()
{
    QTemporaryDir dir;
    // A full-size bank: 60 questions an exam, so check finds nothing.
    QMap<QString, QString> files = goodSources();
    // 60 questions per exam with IDs exam*100+n, 101 to 160 and so on. The explanation is "E"
    // followed by the %2 text, so 102 and 201 gain their exhibit field and both described exhibits
    // are named.
    for (int exam = 1; exam <= 3; ++exam) {
        QString text = QStringLiteral("exam: %1\nquestions:\n").arg(exam);
        for (int n = 1; n <= 60; ++n)
            text += QStringLiteral("  - {id: %1, type: single_answer, question: Q, answers: [a, b, c, d], correct: [1],"
                                   " explanation: E%2}\n")
                        .arg(exam * 100 + n)
                        .arg(exam * 100 + n == 102   ? QStringLiteral(", exhibit: e1-topology.png")
                             : exam * 100 + n == 201 ? QStringLiteral(", exhibit: e2-console.png")
                                                     : QString());
        files[QStringLiteral("exam%1.yaml").arg(exam)] = text;
    }
    writeSources(dir.filePath(QStringLiteral("src")), files);
    const QString bankPath = dir.filePath(QStringLiteral("out/varnex09.mdb"));

    RunResult result =
        runTool({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out"))});
    QVERIFY2(result.code == 0, qPrintable(result.err));
    result = runTool({QStringLiteral("check"), bankPath});
    QCOMPARE(result.code, 0);
    // 180 questions: three exams of 60.
    QCOMPARE(result.out, QStringLiteral("OK: 180 questions in 3 exams\n"));

    {
        SqlFile bank(bankPath);
        // 214 has correct [1], so marking answer 2 too gives two marks; 360 is removed from the
        // sheet only. The check prints one line per problem on stdout, in exam order, and exits 1.
        bank.exec(QStringLiteral("UPDATE exam22 SET correctanswer2 = 1 WHERE ID = 214"));
        bank.exec(QStringLiteral("DELETE FROM exam3 WHERE ID = 360"));
    }
    result = runTool({QStringLiteral("check"), bankPath});
    QCOMPARE(result.code, 1);
    QCOMPARE(result.out, QStringLiteral("exam 2, ID 214: single-answer question has 2 correct marks in exam22\n"
                                        "exam 3, ID 360: in exam33 but not in exam3\n"));

    // Wrong arguments: the usage text, exit 2.
    for (const QStringList &arguments : {QStringList(), QStringList{QStringLiteral("check")},
                                         QStringList{QStringLiteral("build"), QStringLiteral("only-one")},
                                         QStringList{QStringLiteral("import"), bankPath}}) {
        result = runTool(arguments);
        QCOMPARE(result.code, 2);
        QVERIFY2(result.err.contains(QStringLiteral("Usage: varnex_bank")), qPrintable(result.err));
    }
}

// A file of questions is UTF-8 text unless its encoding is named; anything
// else is refused with its first line that is not, and nothing is added.
void TstBankTool::addTakesTheFilesEncoding_data()
{
    // Each row writes its bytes as q.gift and runs add into exam 1 of a fresh bank, with the extra
    // options given.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    // q.gift in the text is replaced by the file's full path before matching, and the text may
    // appear on stdout or stderr.
    QTest::addColumn<QString>("said"); // in what is printed
    const QByteArray windows = "// caf\xE9\n::A:: Caf\xE9 or th\xE9? {=caf\xE9 ~th\xE9}\n";
    QTest::newRow("Windows-1252 without its name")
        << windows << QStringList() << 1
        << "q.gift: 2: the file is not UTF-8 text; save it as UTF-8, or name its encoding with --encoding windows-1252";
    QTest::newRow("Windows-1252 named") << windows << QStringList{"--encoding", "windows-1252"} << 0
                                        << "added 1 questions";
    QTest::newRow("an encoding no one knows")
        << windows << QStringList{"--encoding", "martian"} << 1 << "q.gift: the encoding martian is not known";
    const QString utf16 = QStringLiteral("Caf\u00E9? {=a ~b}");
    // A byte order mark followed by the UTF-16 code units of the same text is taken without naming
    // an encoding.
    QTest::newRow("UTF-16 with its byte order mark")
        << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << QStringList() << 0 << "added 1 questions";
    // The PNG signature with zero bytes, length given so they are kept, is refused as not text at
    // all.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR{}", 18) << QStringList() << 1
                               << "q.gift: the file is not text";
    // --encoding with no name after it is a usage error, exit 2.
    QTest::newRow("--encoding without a name") << windows << QStringList{"--encoding"} << 2 << "Usage:";
}

void TstBankTool::addTakesTheFilesEncoding()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString bankPath = buildGood(dir);
    QVERIFY(!bankPath.isEmpty());
    const QString file = dir.filePath(QStringLiteral("q.gift"));
    writeBytes(file, content);
    const QByteArray before = fileBytes(bankPath);

    const RunResult result = runTool(
        QStringList{QStringLiteral("add"), file, bankPath, QStringLiteral("--exam"), QStringLiteral("1")} + options);
    QCOMPARE(result.code, code);
    QVERIFY2((result.out + result.err).contains(said.replace(QStringLiteral("q.gift"), file)),
             qPrintable(result.out + result.err));
    // A refused file leaves the bank byte for byte as it was.
    if (code != 0) {
        QCOMPARE(fileBytes(bankPath), before);
        return;
    }
    SqlFile bank(bankPath);
    // The highest ID in the key table is taken as the question just added, and it must begin with
    // the accented word decoded from either encoding.
    const QStringList last = bank.rows(QStringLiteral("SELECT question FROM exam11 ORDER BY ID DESC LIMIT 1"));
    QVERIFY2(last.value(0).startsWith(QStringLiteral("Caf\u00E9")), qPrintable(last.value(0)));
}

// The conversion itself is tested with the reader; here what the command prints and returns.
void TstBankTool::importConvertsAndChecks()
{
    // The sample folder is named by a preprocessor macro; without it the test is skipped, not
    // failed.
    const QDir samples(QString::fromUtf8(CORVANTIS_JET_SAMPLES));
    if (!samples.exists())
        QSKIP("The Access sample files (shared/jet-samples beside the source tree) are not there.");
    QTemporaryDir dir;
    const QString converted = dir.filePath(QStringLiteral("varnex09.mdb"));

    // The conversion prints a row count for each table, then the check of the result, prefixed
    // "check:". The sample holds no bank tables, so the check reports the missing exam1, yet the
    // command exits 0 and the file is kept.
    RunResult result = runTool(
        {QStringLiteral("import"), samples.filePath(QStringLiteral("jackcess__V2000__test2V2000.mdb")), converted});
    QVERIFY2(result.code == 0, qPrintable(result.err));
    QVERIFY2(result.out.startsWith(QStringLiteral("table \"MSP_PROJECTS\": 1 rows\n")), qPrintable(result.out));
    // No bank tables in the sample: the check of the result says so, and the file stays.
    QVERIFY2(result.out.contains(QStringLiteral("check: exam 1: table \"exam1\" is missing\n")),
             qPrintable(result.out));
    QVERIFY(QFileInfo::exists(converted));

    const QString refused = dir.filePath(QStringLiteral("refused.mdb"));
    // An encrypted source exits 1, says nothing was written, and no target file appears.
    result = runTool(
        {QStringLiteral("import"), samples.filePath(QStringLiteral("jackcessencrypt__db2007-enc.accdb")), refused});
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(QStringLiteral("encrypted")) && result.err.contains(QStringLiteral("nothing written")),
             qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(refused));

    // Importing again onto the file made above exits 1 and leaves that file in place.
    result = runTool(
        {QStringLiteral("import"), samples.filePath(QStringLiteral("jackcess__V2000__test2V2000.mdb")), converted});
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(QStringLiteral("not replaced")), qPrintable(result.err));
}

// QTEST_MAIN creates a GUI application object, which drawing text onto images with fonts needs,
// unlike the GUI-less main of the folder test.
QTEST_MAIN(TstBankTool)
#include "tst_banktool.moc"
