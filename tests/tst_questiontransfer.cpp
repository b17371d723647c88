// Questions in and out of a bank through the exchange formats: the format
// told from the content, the add command's rows, IDs, pictures and refusals,
// nothing added on a fault, and the round trip of the sample bank.
#include "BankTool.h"
#include "QuestionTransfer.h"
#include "formats/FormatList.h"

#include "core/db/Database.h"
#include "core/exam/ExamSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds what one banktool command produced: its exit code and the text it wrote to each stream.
struct Run {
    // Stays -1 until a command has run.
    int code = -1;
    QString out;
    QString err;
};

// Runs the add command on file into exam of bank, with both streams written into the returned Run.
Run add(const QString &file, const QString &bank, int exam)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = banktool::addCommand(file, bank, exam, out, err);
    return run;
}

// Runs the export command for exam of bank in the named format to file, and captures its output
// the same way as add.
Run exportTo(const QString &bank, int exam, const QString &format, const QString &file)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = banktool::exportCommand(bank, exam, format, file, out, err);
    return run;
}

// Overwrites path with bytes. A failed open fails the test; the QVERIFY returns only from this
// helper, not from the caller.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A small picture that can be shown.
QByteArray picture()
{
    // Returns empty bytes if the example picture can't be opened.
    QFile file(QDir(QStringLiteral(CORVANTIS_EXAMPLES)).filePath(QStringLiteral("network.png")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives a fixed marker when the file can't be read, so a bank that disappears also changes the
// digest.
QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray("(missing)");
}

// Rows of a table of a bank as "ID|question|answers|marks|explanation|diagram|type".
QStringList rows(const QString &bank, const QString &table, qint64 fromId)
{
    // Opens its own connection named "look" so it doesn't touch any other connection.
    QStringList result;
    {
        // The inner block destroys the query and db before removeDatabase, because Qt warns about
        // removing a connection that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(bank);
        if (db.open()) {
            QSqlQuery query(db);
            // The four mark columns are concatenated, so "0100" means only the second answer is
            // right. The table name and fromId go straight into the text, and only rows from that
            // ID on are returned.
            query.exec(
                QStringLiteral("SELECT ID, question, answer1 || '/' || answer2 || '/' || answer3 || '/' || answer4,"
                               " correctanswer1 || correctanswer2 || correctanswer3 || correctanswer4,"
                               " explanation, ifnull(diagram1, 'NULL'), question_type FROM %1 WHERE ID >= %2"
                               " ORDER BY ID")
                    .arg(table)
                    .arg(fromId));
            while (query.next()) {
                QStringList fields;
                // Seven fields, in the order of the SELECT.
                for (int i = 0; i < 7; ++i)
                    fields.append(query.value(i).toString());
                result.append(fields.join(QLatin1Char('|')));
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return result;
}

} // namespace

class TestQuestionTransfer : public QObject
{
    Q_OBJECT

private:
    // A new folder for each test, holding the bank built in init and any files the test writes.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bank;
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }

private slots:
    // Rebuilds the bank from its sources before every test, so each test starts on the same
    // unchanged bank. Build output goes into a log nobody reads; only the exit code is checked.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QString log;
        QTextStream out(&log);
        QTextStream err(&log);
        QCOMPARE(banktool::buildCommand(QStringLiteral(CORVANTIS_BANK_SOURCES), path(QStringLiteral("bank")), out, err),
                 0);
        m_bank = path(QStringLiteral("bank/varnex09.mdb"));
    }

    // Each row gives content, a file name and the expected format. Only the "only the extension"
    // row relies on the name, and with neither content nor extension to go by, no format is found.
    void theFormatIsToldFromTheContent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("Moodle XML") << QByteArray("<?xml version=\"1.0\"?>\n<quiz></quiz>") << "q.txt"
                                    << "Moodle XML";
        QTest::newRow("GIFT") << QByteArray("::T:: What? {=yes ~no}") << "q.txt"
                              << "GIFT";
        QTest::newRow("GIFT true/false") << QByteArray("Sky is blue {T}") << "q.txt"
                                         << "GIFT";
        QTest::newRow("Aiken") << QByteArray("What?\nA) yes\nB) no\nANSWER: A\n") << "q.txt"
                               << "Aiken";
        QTest::newRow("Markdown") << QByteArray("### What?\n\n- [x] yes\n- [ ] no\n") << "q.txt"
                                  << "Markdown";
        QTest::newRow("only the extension") << QByteArray("nothing to go by") << "q.gift"
                                            << "GIFT";
        QTest::newRow("no sign at all") << QByteArray("nothing to go by") << "q.txt"
                                        << "";
    }
    void theFormatIsToldFromTheContent()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(QString, format);
        const formats::Format *found = formats::formatOf(content, name);
        // A null result becomes an empty string, which matches the empty expected format.
        QCOMPARE(found ? found->name() : QString(), format);
    }

    void addedQuestionsGetNewIdsClearSheetMarksAndTheirKey()
    {
        writeFile(path(QStringLiteral("quiz.txt")), "Which is a prime?\nA) 4\nB) 7\nC) 9\nANSWER: B\n\n"
                                                    "Pick one\nA) a\nB) b\nC) c\nD) d\nE) e\nANSWER: A\n\n"
                                                    "Which is even?\nA. 2\nB. 3\nANSWER: a\n");
        const Run run = add(path(QStringLiteral("quiz.txt")), m_bank, 2);
        QCOMPARE(run.code, 0);
        // The report names the skipped question's first line and why it was skipped.
        QVERIFY2(run.out.contains(QStringLiteral("quiz.txt:7: skipped: 5 choices: the bank holds four")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("added 2 questions to exam 2 (IDs 261 to 262), 1 skipped")),
                 qPrintable(run.out));
        // Rows from ID 261 on are the two added questions. exam22 holds their key: B of the first
        // gives "0100" and "a" of the third gives "1000". Missing fourth answers come back empty.
        QCOMPARE(rows(m_bank, QStringLiteral("exam22"), 261),
                 QStringList({"261|Which is a prime?|4/7/9/|0100||NULL|single_answer",
                              "262|Which is even?|2/3//|1000||NULL|single_answer"}));
        // The same IDs in exam2 carry all-zero marks.
        QCOMPARE(rows(m_bank, QStringLiteral("exam2"), 261),
                 QStringList({"261|Which is a prime?|4/7/9/|0000||NULL|single_answer",
                              "262|Which is even?|2/3//|0000||NULL|single_answer"}));
        // Nothing lands in exam 1's table.
        QVERIFY(rows(m_bank, QStringLiteral("exam11"), 261).isEmpty());
    }

    void aPictureIsWrittenBesideTheBankUnderAFreeName()
    {
        writeFile(path(QStringLiteral("chart.png")), "picture bytes");
        // Takes the picture's first-choice name ahead of time, so the import has to use the next
        // free one, ending in -2.
        writeFile(path(QStringLiteral("bank/import-e3-q361.png")), "someone else's");
        writeFile(path(QStringLiteral("q.md")),
                  "What does the chart show? ![](chart.png)\n\n- [x] growth\n- [x] a peak\n- [ ] nothing\n");
        const Run run = add(path(QStringLiteral("q.md")), m_bank, 3);
        QCOMPARE(run.code, 0);
        // Two ticked choices make a multiple_answer question with marks 1100, and the diagram
        // column names the renamed copy.
        QCOMPARE(
            rows(m_bank, QStringLiteral("exam33"), 361),
            QStringList(
                {"361|What does the chart show?|growth/a peak/nothing/|1100||import-e3-q361-2.png|multiple_answer"}));
        // The copy beside the bank holds the source picture's bytes unchanged.
        QFile picture(path(QStringLiteral("bank/import-e3-q361-2.png")));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QCOMPARE(picture.readAll(), QByteArray("picture bytes"));
    }

    void aFaultAddsNothingAndWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        // Each row gives content that can't be added and a piece the error must contain: the file
        // and line, the missing picture, or the word "format".
        QTest::newRow("no ANSWER line") << QByteArray("Q?\nA) a\nB) b\n") << "q.txt:";
        QTest::newRow("a missing picture") << QByteArray("## Q?\n\n![](gone.png)\n\n- [x] a\n- [ ] b\n") << "gone.png";
        QTest::newRow("unknown format") << QByteArray("just some words") << "format";
    }
    void aFaultAddsNothingAndWritesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        writeFile(path(QStringLiteral("q.txt")), content);
        // The bank's hash and the folder's file list are taken before the add, to show afterwards
        // that neither changed.
        const QByteArray before = digest(m_bank);
        const QStringList files = QDir(path(QStringLiteral("bank"))).entryList(QDir::Files);
        const Run run = add(path(QStringLiteral("q.txt")), m_bank, 1);
        // The command reports failure with exit code 1.
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(said) && run.err.contains(QStringLiteral("nothing added")), qPrintable(run.err));
        QCOMPARE(digest(m_bank), before);
        QCOMPARE(QDir(path(QStringLiteral("bank"))).entryList(QDir::Files), files);
    }

    // The examples of examples/, each written as its format's own programs write it.
    void theExampleFilesAddWithTheirMarksAndTheExamRuns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("marks"); // the key's marks of the questions added, in order
        QTest::addColumn<int>("pictures");
        // Marks are the key of each added question in ID order; pictures counts the added
        // questions that have a diagram.
        QTest::newRow("Moodle XML") << "course-quiz.xml" << QStringList({"1000", "1010", "1000", "1000"}) << 1;
        QTest::newRow("GIFT") << "questions.gift" << QStringList({"1000", "1100", "1000", "1000", "1000", "1000"}) << 1;
        QTest::newRow("Aiken") << "questions-aiken.txt" << QStringList({"1000", "0010"}) << 0;
        QTest::newRow("Markdown") << "checklist.md" << QStringList({"1000", "1010", "0100"}) << 1;
    }
    void theExampleFilesAddWithTheirMarksAndTheExamRuns()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, marks);
        QFETCH(int, pictures);
        // Each example goes into exam 3, whose added rows start at ID 361.
        const Run run = add(QDir(QStringLiteral(CORVANTIS_EXAMPLES)).filePath(file), m_bank, 3);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QStringList added;
        int shown = 0;
        for (const QString &row : rows(m_bank, QStringLiteral("exam33"), 361)) {
            added.append(row.section(QLatin1Char('|'), 3, 3));
            // The bool counts as 1 for each row whose diagram column isn't "NULL".
            shown += row.section(QLatin1Char('|'), 5, 5) != QLatin1String("NULL");
        }
        QCOMPARE(added, marks);
        QCOMPARE(shown, pictures);

        // A session on the changed bank must start, so the added questions still make an exam that
        // runs. The seed fixes the draw.
        Database db(m_bank);
        ExamSession session(db, 3, QStringLiteral("Ada"), QDateTime::currentDateTime());
        QRandomGenerator random(7);
        const Result<ExamSession::Start> started = session.start(random);
        QVERIFY2(started && *started == ExamSession::Start::Started, qPrintable(started.error()));
    }

    // Every example file adds with a report line for each thing it drops, and no other.
    void everyExampleFileTellsWhatItDrops()
    {
        // Drop lines for each example, as they follow "FILE:". An empty list means the file may
        // report no line of that kind.
        const QMap<QString, QStringList> dropped{
            {"course-quiz.xml",
             {"54: skipped: an essay question: only multiple-choice and true/false questions can be added"}},
            {"questions.gift",
             {"34: skipped: an essay question: only multiple-choice and true/false questions can be added"}},
            {"questions-aiken.txt", {}},
            {"checklist.md", {}},
        };
        const QDir examples(QStringLiteral(CORVANTIS_EXAMPLES));
        QStringList files = examples.entryList(QDir::Files, QDir::Name);
        files.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".png")); });
        // The example folder, without its pictures, must hold exactly these files, so a new
        // example can't go unchecked.
        QCOMPARE(files, QStringList(dropped.keys()));
        for (const QString &file : std::as_const(files)) {
            const QString path = examples.filePath(file);
            const Run run = add(path, m_bank, 3);
            QVERIFY2(run.code == 0, qPrintable(run.err));
            QStringList told;
            for (const QString &line : run.out.split(u'\n')) {
                // Only lines of the form "FILE:digit" report a single question; summary lines are
                // ignored.
                if (line.startsWith(path + u':') && line.at(path.size() + 1).isDigit())
                    told.append(line.mid(path.size() + 1));
            }
            QCOMPARE(told, dropped.value(file));
        }
    }

    // A picture no format may give is left out of its question, one rule for
    // every format, with a line that says so; a secret outside the file's
    // folder is never read. The files lie in quiz/, beside bank/ and secret.png.
    void aPictureTheFileCannotGiveIsLeftOutAndTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("told");    // the report's line, after "FILE:"; empty for none
        QTest::addColumn<QString>("exhibit"); // the added question's exhibit, as its type; "" none, "-" not added
        // Appended to the rows whose question is kept without its picture. Rows are matched by
        // prefix, so rows that leave it off still pass whatever follows.
        const QString without = QStringLiteral(": the question is added without it");
        const QByteArray mdChoices = "\n\n- [x] a\n- [ ] b\n";

        QTest::newRow("Markdown: an absolute path")
            << "q.md"
            << "Which? ![](/etc/hostname)" + mdChoices
            << "1: the picture \"/etc/hostname\" is not read: it is named by an absolute path" + without << "";
        QTest::newRow("Markdown: out of the folder")
            << "q.md"
            << "Which? ![](../secret.png)" + mdChoices
            << "1: the picture \"../secret.png\" is not read: it lies outside the folder"
            << "";
        QTest::newRow("Markdown: a web address")
            << "q.md"
            << "Which? ![](https://example.org/a.png)" + mdChoices
            << "1: the picture \"https://example.org/a.png\" is not read: it is a web address" + without << "";
        QTest::newRow("Markdown: a sound")
            << "q.md"
            << "Which? ![](sound.mp3)" + mdChoices
            << "1: the picture \"sound.mp3\" is not read: it is not a picture" + without << "";
        // Only the first picture, net.png, is kept, with a line about the rest.
        QTest::newRow("Markdown: a second picture")
            << "q.md"
            << "Which? ![](net.png) ![](net.gif)" + mdChoices << "1: more than one picture: only the first is kept"
            << "png";
        // The picture after the choices goes to the first question with no report line, and the
        // file adds two questions.
        QTest::newRow("Markdown: a picture after the choices")
            << "q.md" << QByteArray("Which?\n\n- [x] a\n- [ ] b\n\n![](net.png)\n\nNext?\n- [x] c\n- [ ] d\n") << ""
            << "png";
        // A choice made only of a picture drops the whole question, so "-" expects no row.
        QTest::newRow("Markdown: a choice that is a picture")
            << "q.md" << QByteArray("Which?\n\n- [x] ![](net.png)\n- [ ] b\n")
            << "1: skipped: answer 1 is only a picture: a choice must be text"
            << "-";
        QTest::newRow("GIFT: out of the folder")
            << "q.gift" << QByteArray("[markdown]![](../secret.png) Which? {=a ~b}")
            << "1: the picture \"../secret.png\" is not read: it lies outside the folder"
            << "";
        // "%20" has to resolve to "net one.png" in quiz/ for the picture to be kept. Only the
        // sound gets a report line.
        QTest::newRow("GIFT: an HTML picture, a sound")
            << "q.gift" << QByteArray("[html]<p>Which?<img src=\"net%20one.png\"><audio src=\"sound.mp3\"></p> {=a ~b}")
            << "1: the sound, video or file \"sound.mp3\" is left out" + without << "png";
        QTest::newRow("GIFT: a choice that is a picture")
            << "q.gift" << QByteArray("[markdown]Which? {=![](net.png) ~b}")
            << "1: skipped: answer 1 is only a picture: a choice must be text"
            << "-";

        const auto moodle = [](const QByteArray &inside) {
            return "<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"multichoice\">" + inside
                   + "<answer fraction=\"100\"><text>a</text></answer>"
                     "<answer fraction=\"0\"><text>b</text></answer></question>\n</quiz>\n";
        };
        // Real picture bytes, so an embedded file decodes to something that can be shown.
        const QByteArray png = picture().toBase64();
        // The query after the name and the upper-case extension still lead to the embedded file,
        // and the stored diagram ends in png.
        QTest::newRow("Moodle XML: a name with ?time=")
            << "q.xml"
            << moodle("<questiontext format=\"html\"><text><![CDATA[Which?<img "
                      "src=\"@@PLUGINFILE@@/Net%20One.PNG?time=16\">]]>"
                      "</text><file name=\"Net One.PNG\" path=\"/\" encoding=\"base64\">"
                      + png + "</file></questiontext>")
            << ""
            << "png";
        QTest::newRow("Moodle XML: an embedded sound")
            << "q.xml"
            << moodle("<questiontext format=\"html\"><text><![CDATA[Which?<audio controls><source src=\"@@PLUGINFILE@@/"
                      "a.mp3\"></audio>]]></text><file name=\"a.mp3\" path=\"/\" encoding=\"base64\">SUQz</file>"
                      "</questiontext>")
            << "3: the sound, video or file \"@@PLUGINFILE@@/a.mp3\" is left out" + without << "";
        // The stored suffix follows the name in the image element, gif, even though the embedded
        // bytes are the example picture.
        QTest::newRow("Moodle XML 1.9: an image the file holds")
            << "q.xml"
            << moodle("<questiontext><text>Which?</text></questiontext><image>pics/net.gif</image><image_base64>" + png
                      + "</image_base64>")
            << ""
            << "gif";
        QTest::newRow("Moodle XML 1.9: an image in the folder")
            << "q.xml" << moodle("<questiontext><text>Which?</text></questiontext><image>net.png</image>") << ""
            << "png";
        QTest::newRow("Moodle XML 1.9: an image out of the folder")
            << "q.xml" << moodle("<questiontext><text>Which?</text></questiontext><image>../secret.png</image>")
            << "3: the picture \"../secret.png\" is not read: it lies outside the folder"
            << "";
        QTest::newRow("Moodle XML: a choice that is a picture")
            << "q.xml"
            << QByteArray(
                   "<quiz><question type=\"multichoice\"><questiontext><text>Which?</text></questiontext>"
                   "<answer fraction=\"100\"><text><![CDATA[<img src=\"@@PLUGINFILE@@/x.png\">]]></text></answer>"
                   "<answer fraction=\"0\"><text>b</text></answer></question></quiz>")
            << "1: skipped: answer 1 is only a picture: a choice must be text"
            << "-";
    }
    void aPictureTheFileCannotGiveIsLeftOutAndTold()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, told);
        QFETCH(QString, exhibit);
        // Written one level above quiz/, beside bank/. At the end, every file in bank/ is checked
        // against these bytes.
        const QByteArray secret("\x89PNG\r\n\x1A\nsecret", 14);
        writeFile(path(QStringLiteral("secret.png")), secret);
        // The pictures and sound that the rows name relative to the file's folder.
        QVERIFY(QDir().mkpath(path(QStringLiteral("quiz"))));
        writeFile(path(QStringLiteral("quiz/net.png")), picture());
        writeFile(path(QStringLiteral("quiz/net one.png")), picture());
        writeFile(path(QStringLiteral("quiz/net.gif")), QByteArray("GIF89a"));
        writeFile(path(QStringLiteral("quiz/sound.mp3")), QByteArray("ID3\3\0"));
        const QString file = path(QStringLiteral("quiz/") + name);
        writeFile(file, content);

        const Run run = add(file, m_bank, 3);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QStringList lines;
        for (const QString &line : run.out.split(u'\n')) {
            if (line.startsWith(file + u':') && line.at(file.size() + 1).isDigit())
                lines.append(line.mid(file.size() + 1));
        }
        // A row expects exactly one report line, or none when told is empty.
        QCOMPARE(lines.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QVERIFY2(lines.first().startsWith(told), qPrintable(lines.first()));

        const QStringList added = rows(m_bank, QStringLiteral("exam33"), 361);
        // The Markdown file with "Next?" holds two questions, "-" expects none, and every other
        // row expects one.
        QCOMPARE(added.size(), exhibit == u"-" ? 0 : name == u"q.md" && content.contains("Next?") ? 2 : 1);
        if (exhibit != u"-") {
            const QString diagram = added.first().section(u'|', 5, 5);
            // A NULL diagram maps to an empty suffix, matching the "" exhibit.
            QCOMPARE(diagram == u"NULL" ? QString() : QFileInfo(diagram).suffix(), exhibit);
        }
        // The bank itself is in this folder too, so every file there, not only pictures, must
        // differ from the secret.
        for (const QString &written : QDir(path(QStringLiteral("bank"))).entryList(QDir::Files)) {
            QFile picture(path(QStringLiteral("bank/") + written));
            QVERIFY(picture.open(QIODevice::ReadOnly));
            QVERIFY2(picture.readAll() != secret, qPrintable(written));
        }
    }

    void everyExamGoesOutAndComesBackTheSame_data()
    {
        QTest::addColumn<QString>("format");
        // The values are format names passed to the export command.
        QTest::newRow("Moodle XML") << "moodle";
        QTest::newRow("GIFT") << "gift";
    }
    // An export reads only pictures inside the bank's folder: a name that
    // leads out of it, or a special file, stops it with a message and no file.
    void anExportRefusesAPictureOutsideTheBanksFolder_data()
    {
        QTest::addColumn<QString>("diagram");
        // One row names a file by absolute path; the other names a relative path that climbs out
        // of the bank's folder.
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
        QTest::newRow("leaving the folder") << QStringLiteral("../outside.png");
    }

    void anExportRefusesAPictureOutsideTheBanksFolder()
    {
        QFETCH(QString, diagram);
        // From bank/, "../outside.png" resolves to this file.
        writeFile(path(QStringLiteral("outside.png")), QByteArrayLiteral("secret"));
        {
            // The block closes the connection before the export opens the bank.
            Database db(m_bank);
            QVERIFY(
                db.exec(QStringLiteral("UPDATE exam11 SET diagram1 = ? WHERE rowid = (SELECT min(rowid) FROM exam11)"),
                        {diagram}));
        }
        const QString file = path(QStringLiteral("exam1.gift"));
        const Run out = exportTo(m_bank, 1, QStringLiteral("gift"), file);
        QCOMPARE(out.code, 1);
        QVERIFY2(out.err.contains(QStringLiteral("refused")) && out.err.contains(diagram), qPrintable(out.err));
        // A refused export leaves no partial file behind.
        QVERIFY(!QFile::exists(file));
    }

    // A bank the program never opened has no tables of objectives: its
    // questions go out as before, without categories.
    void aBankWithoutObjectivesExportsWithoutCategories()
    {
        {
            // Drops the objectives table before any export.
            Database db(m_bank);
            QVERIFY(db.exec(QStringLiteral("DROP TABLE question_objectives")));
        }
        const Result<QList<formats::Question>> questions = banktool::readExam(m_bank, 1);
        QVERIFY2(questions, qPrintable(questions.error()));
        // All 60 questions of exam 1 are still read, each with an empty objective.
        QCOMPARE(questions->size(), 60);
        QVERIFY(std::all_of(questions->cbegin(), questions->cend(),
                            [](const formats::Question &question) { return question.objective.isEmpty(); }));
        const QString file = path(QStringLiteral("exam1.gift"));
        QCOMPARE(exportTo(m_bank, 1, QStringLiteral("gift"), file).code, 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(!written.readAll().contains("$CATEGORY"));
    }

    void everyExamGoesOutAndComesBackTheSame()
    {
        QFETCH(QString, format);
        // A second bank whose exams are empty.
        const QString empty = path(QStringLiteral("empty/varnex09.mdb"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("empty"))));
        QVERIFY(QFile::copy(m_bank, empty));
        {
            Database db(empty);
            for (int exam = 1; exam <= 3; ++exam)
                QVERIFY(db.exec(QStringLiteral("DELETE FROM exam%1").arg(exam))
                        && db.exec(QStringLiteral("DELETE FROM exam%1%1").arg(exam)));
            QVERIFY(db.exec(QStringLiteral("DELETE FROM question_objectives")));
        }
        for (int exam = 1; exam <= 3; ++exam) {
            // The file's extension follows the format, so the add command can also tell it by
            // name.
            const QString file =
                path(QStringLiteral("out/exam%1.%2").arg(exam).arg(format == QLatin1String("gift") ? "gift" : "xml"));
            QVERIFY(QDir().mkpath(path(QStringLiteral("out"))));
            const Run out = exportTo(m_bank, exam, format, file);
            QVERIFY2(out.code == 0, qPrintable(out.err));
            const Run in = add(file, empty, exam);
            QVERIFY2(in.code == 0, qPrintable(in.err));
            // All 60 of each exam's questions must come back, with none skipped.
            QVERIFY2(in.out.contains(QStringLiteral("added 60 questions")), qPrintable(in.out));

            const Result<QList<formats::Question>> original = banktool::readExam(m_bank, exam);
            const Result<QList<formats::Question>> back = banktool::readExam(empty, exam);
            QVERIFY(original && back);
            QCOMPARE(back->size(), original->size());
            // Makes sure the objective comparison below isn't between empty strings.
            QVERIFY(!original->first().objective.isEmpty());
            // Questions are compared pairwise by index, so the import has to keep the export's
            // order.
            for (qsizetype i = 0; i < original->size(); ++i) {
                const formats::Question &a = original->at(i);
                const formats::Question &b = back->at(i);
                QCOMPARE(b.text, a.text);
                QCOMPARE(b.choices, a.choices);
                QCOMPARE(b.right, a.right);
                QCOMPARE(b.explanation, a.explanation);
                QCOMPARE(b.picture, a.picture);
                QCOMPARE(b.objective, a.objective);
            }
            // The exam that came back runs as an exam.
            Database db(empty);
            ExamSession session(db, exam, QStringLiteral("Ada"), QDateTime::currentDateTime());
            // Seeded with the exam number, so each draw is fixed.
            QRandomGenerator random(exam);
            const Result<ExamSession::Start> started = session.start(random);
            QVERIFY2(started && *started == ExamSession::Start::Started, qPrintable(started.error()));
        }
    }
};

QTEST_MAIN(TestQuestionTransfer)
#include "tst_questiontransfer.moc"
