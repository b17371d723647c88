// The catalogue of bad input: every kind of faulty bank, picture or name the
// program is known to meet, one row each, with the message a user sees and
// the check that the bank's folder is left byte for byte as it was. The
// detailed behaviour of each case is tested beside its code; this is the one
// list of them all.
#include "BankTool.h"
#include "core/db/Database.h"
#include "support/JetWriter.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>

namespace {

// What is done with the bad input, as a user or the bank tool would.
enum class Action {
    StartExam,   // Exam menu, name, Next, OK
    Review,      // Review menu
    Information, // Exam menu up to the test information window
    Exhibit,     // an exam started, then its Exhibit button
    ScoreSheet,  // an exam started and ended at once
    Check,       // varnex_bank check
    StoredDraw,  // the exam of the draw stored in tblRandom opened again
};

} // namespace

// Registers Action with Qt's meta-type system so that QTest::addColumn<Action> and QFETCH can
// carry it as a data column. The macro has to stand at global scope, which is why the anonymous
// namespace is closed around it.
Q_DECLARE_METATYPE(Action)

namespace {

// The files of the bank's folder and their bytes; the engine's own side files are left out.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    // Keyed by file name, so two snapshots compare equal with QCOMPARE only when the same names
    // map to the same digests.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // QDir::System also lists FIFOs, device nodes and broken symlinks, so a pipe or link made as
    // an exhibit still appears in the snapshot and its appearing or vanishing is caught.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        // These SQLite side files are created and removed as connections open and close. Comparing
        // them would fail a row even when the bank itself is untouched.
        if (info.fileName().endsWith(QLatin1String("-wal")) || info.fileName().endsWith(QLatin1String("-shm")))
            continue;
        QByteArray bytes = "(not read)"; // a pipe or device is never read
        // isFile follows links, so isSymLink is tested too. A link to /dev/zero is then recorded
        // by name only and never read, which would otherwise go on without end.
        if (info.isFile() && !info.isSymLink()) {
            QFile file(info.filePath());
            // A SHA-256 digest stands in for the bytes, which keeps the map small with a megabyte
            // of text in the bank. A file that cannot be opened still gets an entry, so its
            // presence is still compared.
            bytes = file.open(QIODevice::ReadOnly)
                        ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                        : QByteArray("(unreadable)");
        }
        files.insert(info.fileName(), bytes);
    }
    return files;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file is closed, and so flushed, when it goes out of scope. An empty byte array leaves a
    // file of zero length.
    QFile file(path);
    // On failure QVERIFY returns only from this helper. The calling test goes on, so a failed
    // write tends to show up later as a wrong message.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The texts of a window's labels that are shown as written; a label that would
// interpret its text as markup is left out, so markup shown as such is missed.
QString plainLabelTexts(QWidget *window)
{
    QStringList texts;
    // A null window gives an empty text, which contains none of the expected parts, so the row
    // fails.
    if (window) {
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            // mightBeRichText is Qt's guess at whether an AutoText label will render its text as
            // markup. The markup rows therefore pass only where the label is set to PlainText or
            // the text does not look like markup.
            if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
                texts.append(label->text());
        }
    }
    return texts.join(QLatin1Char('\n'));
}

// Text that a rich-text label would render, an image from a device plus bold type, rather than
// show as written. It is used as a test_name, as a candidate name and as an exhibit name.
const QString kMarkup = QStringLiteral("<img src=\"/dev/zero\"><b>bold</b>");

} // namespace

class TestBadInputs : public QObject
{
    Q_OBJECT

private:
    // Built afresh in init for every data row and destroyed in cleanup, so no row sees another's
    // bank or queued answers.
    std::unique_ptr<ProgramFixture> m_program;
    // A second connection used only by the "locked bank" row to hold an exclusive transaction. It
    // stays invalid in every other row.
    QSqlDatabase m_locker;

    BankFixture &bank() { return m_program->bank; }

    // A bank of 60 questions in exam 1, each with its exhibit name.
    void addExam(const QString &exhibit = {})
    {
        // The callback gives each question's exhibit. An empty name becomes a null QVariant, so
        // the column holds Null rather than an empty string.
        bank().addMixedQuestions(1, 1, 60, [&](int) { return exhibit.isEmpty() ? QVariant() : QVariant(exhibit); });
        bank().addTestInformation();
    }

    // Builds the faulty bank and its folder for one row. The fault name is the row's data tag, so
    // every tag except "missing table, review" must match a branch below exactly.
    void prepare(const QString &fault)
    {
        const QString path = bank().bankPath();
        // Closes the fixture's connection before deleting the file. A null byte array means delete
        // only, while an empty but non-null one writes a zero-length file; this is what separates
        // "missing bank" from "empty bank".
        auto replaceBank = [&](const QByteArray &bytes) {
            bank().closeConnection();
            QFile::remove(path);
            if (!bytes.isNull())
                writeFile(path, bytes);
        };
        if (fault == QLatin1String("missing bank")) {
            replaceBank(QByteArray());
        } else if (fault == QLatin1String("empty bank")) {
            replaceBank(QByteArray(""));
        } else if (fault == QLatin1String("text file")) {
            replaceBank(QByteArray("questions go here\n"));
        } else if (fault == QLatin1String("damaged bank")) {
            // The 16-byte SQLite header followed by filler, so the file is taken for a SQLite
            // database whose pages cannot be read.
            replaceBank(QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x7f'));
        } else if (fault == QLatin1String("Access file")) {
            bank().closeConnection();
            QFile::remove(path);
            // A file with one table, exam1, holding one Long column ID with the rows 1 and 2. The
            // queued No answers the offer to convert it.
            QVERIFY(jetwriter::write(
                path, {{QStringLiteral("exam1"), {{QStringLiteral("ID"), jetwriter::Type::Long}}, {{1}, {2}}}}));
            m_program->fakes.prompts.queueAnswer(Prompts::Answer::No); // not converted
        } else if (fault == QLatin1String("Access file the reader crashes on")) {
            bank().closeConnection();
            QFile::remove(path);
            QVERIFY(jetwriter::write(
                path, {{QStringLiteral("exam11"), {{QStringLiteral("ID"), jetwriter::Type::Long}}, {{1}, {2}}}}));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(2 * 4096 + 55)); // the row of the catalog's usage map: none is found there
            QVERIFY(file.putChar('\xb0'));
            file.close();
            m_program->fakes.prompts.queueAnswer(Prompts::Answer::Yes); // converted, which fails
        } else if (fault == QLatin1String("damaged Access file")) {
            QByteArray bytes(8192, '\xee');
            // The first 24 bytes carry the Jet signature text and the rest is filler. The queued
            // Yes lets the conversion be tried on it.
            bytes.replace(0, 24, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24));
            replaceBank(bytes);
            m_program->fakes.prompts.queueAnswer(Prompts::Answer::Yes); // converted, which fails
        } else if (fault == QLatin1String("missing table")) {
            addExam();
            bank().exec(QStringLiteral("DROP TABLE exam11"));
        } else if (fault == QLatin1String("missing field")) {
            addExam();
            // Only the diagram1 column goes, so the expected message names that field and its
            // table.
            bank().exec(QStringLiteral("ALTER TABLE exam1 DROP COLUMN diagram1"));
        } else if (fault == QLatin1String("text IDs")) {
            addExam();
            // The copy made by CREATE TABLE ... AS SELECT carries none of exam1's constraints.
            // That lets the UPDATE below put text into every ID, so ID 1 becomes "Q1", the value
            // the expected message quotes.
            bank().exec(QStringLiteral("CREATE TABLE loose AS SELECT * FROM exam1"));
            bank().exec(QStringLiteral("DROP TABLE exam1"));
            bank().exec(QStringLiteral("ALTER TABLE loose RENAME TO exam1"));
            bank().exec(QStringLiteral("UPDATE exam1 SET ID = 'Q' || ID"));
        } else if (fault == QLatin1String("missing key row")) {
            addExam();
            // exam11 loses ID 7 while exam1 keeps it, which gives the message with exam11, 7 and
            // "no row".
            bank().exec(QStringLiteral("DELETE FROM exam11 WHERE ID = 7"));
        } else if (fault == QLatin1String("drawn IDs the sheet lacks")) {
            addExam();
            bank().exec(QStringLiteral("DELETE FROM exam1 WHERE ID IN (1, 2)"));
            // tblRandom now lists IDs 1 and 2 as SL_NO 1 and 2, both just deleted from exam1. Only
            // the StoredDraw action reads this back.
            bank().exec(QStringLiteral("INSERT INTO tblRandom (SL_NO, ID) VALUES (1, 1), (2, 2)"));
        } else if (fault == QLatin1String("59 questions")) {
            addExam();
            bank().exec(QStringLiteral("DELETE FROM exam11 WHERE ID = 60"));
            // Removing ID 60 from both tables leaves 59 rows in each. The row expects the
            // request-too-large message, so starting the exam asks for more than 59.
            bank().exec(QStringLiteral("DELETE FROM exam1 WHERE ID = 60"));
        } else if (fault == QLatin1String("no questions")) {
            // The test information is present but no question rows are added at all.
            bank().addTestInformation();
        } else if (fault == QLatin1String("Null key mark")) {
            addExam();
            // The same copy trick as for text IDs, here for exam11. It drops any constraint that
            // would stop correctanswer1 from being set to Null.
            bank().exec(QStringLiteral("CREATE TABLE loose AS SELECT * FROM exam11"));
            bank().exec(QStringLiteral("DROP TABLE exam11"));
            bank().exec(QStringLiteral("ALTER TABLE loose RENAME TO exam11"));
            bank().exec(QStringLiteral("UPDATE exam11 SET correctanswer1 = NULL WHERE ID = 5"));
        } else if (fault == QLatin1String("huge texts")) {
            // 1 MB in the test information, 64 KB paragraphs in every question (the time is the benchmark's).
            addExam();
            // 13108 copies of the five-character "word " make 65540 characters, just over 64 KiB.
            const QString long64k = QStringLiteral("word ").repeated(13108);
            for (const char *table : {"exam1", "exam11"})
                bank().exec(QStringLiteral("UPDATE %1 SET question = ?, answer1 = ?").arg(QLatin1String(table)),
                            {long64k, long64k});
            // 210000 copies of five characters make 1,050,000 characters, about a megabyte.
            const QString huge = QStringLiteral("word ").repeated(210000);
            bank().exec(QStringLiteral("UPDATE [Test Information] SET test_name = ?, test_description = ?"),
                        {huge, huge});
        } else if (fault == QLatin1String("Null texts")) {
            addExam();
            for (const char *table : {"exam1", "exam11"})
                bank().exec(QStringLiteral("UPDATE %1 SET question = NULL, answer1 = NULL, answer2 = NULL, answer3 = "
                                           "NULL, answer4 = NULL, explanation = NULL, question_type = NULL")
                                .arg(QLatin1String(table)));
            bank().exec(QStringLiteral("UPDATE [Test Information] SET test_name = NULL, test_description = NULL"));
        } else if (fault == QLatin1String("markup in test_name")) {
            addExam();
            bank().exec(QStringLiteral("UPDATE [Test Information] SET test_name = ?"), {kMarkup});
        } else if (fault == QLatin1String("markup in the candidate name")) {
            // The bank stays sound; the markup arrives as the candidate name that act passes to
            // startExam for the score sheet.
            addExam();
        } else if (fault == QLatin1String("absolute exhibit")) {
            addExam(QStringLiteral("/etc/passwd"));
        } else if (fault == QLatin1String("exhibit outside")) {
            addExam(QStringLiteral("..\\outside.png"));
        } else if (fault == QLatin1String("exhibit link to a device")) {
            addExam(QStringLiteral("zero.png"));
            // The link is made in the working directory under the same relative name the questions
            // store.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("zero.png")));
        } else if (fault == QLatin1String("FIFO exhibit")) {
            addExam(QStringLiteral("pipe.png"));
            // mkfifo returns 0 on success. Opening this pipe for reading would wait for a writer
            // that never comes.
            QCOMPARE(::mkfifo("pipe.png", 0600), 0);
        } else if (fault == QLatin1String("folder exhibit")) {
            addExam(QStringLiteral("pics"));
            // The exhibit name refers to a directory made under that name.
            QVERIFY(QDir().mkdir(QStringLiteral("pics")));
        } else if (fault == QLatin1String("missing exhibit")) {
            // No file of that name is created.
            addExam(QStringLiteral("gone.png"));
        } else if (fault == QLatin1String("empty exhibit")) {
            addExam(QStringLiteral("empty.png"));
            writeFile(QStringLiteral("empty.png"), QByteArray(""));
        } else if (fault == QLatin1String("broken exhibit")) {
            addExam(QStringLiteral("broken.png"));
            // The 8-byte PNG signature followed by 64 filler bytes, so the file claims to be a PNG
            // that cannot be decoded.
            writeFile(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\x01'));
        } else if (fault == QLatin1String("markup in an exhibit name")) {
            addExam(kMarkup);
        } else if (fault == QLatin1String("exhibit names in the check")) {
            // The same exhibit as the absolute-path row, but the row reaches it through the bank
            // tool's check rather than the exam.
            addExam(QStringLiteral("/etc/passwd"));
        } else if (fault == QLatin1String("locked bank")) {
            // The lock itself is taken only at the end of prepare, after the journal step below.
            addExam();
        } else {
            // QFAIL returns from prepare and marks the row failed, so a new row needs a branch
            // here.
            QFAIL(qPrintable(QStringLiteral("no such fault: ") + fault));
        }
        bank().closeConnection();
        QFile written(path);
        // Only a file starting with the SQLite header is opened. Missing, empty, text and Access
        // files are left exactly as written.
        if (written.open(QIODevice::ReadOnly) && written.read(16) == QByteArray("SQLite format 3\0", 16)) {
            // Opened once before, as by an earlier exam: the first opening switches the file to its journal.
            Database earlier;
            (void)earlier.open();
        }
        // Done last, so that the earlier opening above has finished before the exclusive lock is
        // taken.
        if (fault == QLatin1String("locked bank")) {
            // Another program is in the middle of writing to the bank.
            m_locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            m_locker.setDatabaseName(path);
            QVERIFY(m_locker.open());
            // The exclusive transaction stays open until cleanup closes this connection.
            QVERIFY(QSqlQuery(m_locker).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        }
    }

    // Starts exam 1 as far as the program lets it go.
    void startExam(const QString &name = QStringLiteral("Ada"))
    {
        // Queued before the menu fires, so the name prompt finds its answer waiting.
        m_program->fakes.prompts.queueInput(name);
        m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuExamsub1"))->trigger();
        // Each later window is clicked through only if it appeared. A refusal at any step stops
        // there and leaves its message for lastMessage.
        if (m_program->isVisible(WindowId::TestInformation))
            m_program->click(WindowId::TestInformation, QStringLiteral("Command1"));
        if (m_program->isVisible(WindowId::StartNotice))
            m_program->click(WindowId::StartNotice, QStringLiteral("OKButton"));
    }

    QString lastMessage() const
    {
        // Only the last prompt is reported, so an earlier message in the same action goes unseen.
        const QStringList texts = m_program->fakes.prompts.texts();
        return texts.isEmpty() ? QStringLiteral("(no message)") : texts.last();
    }

    // What the user is shown after the action: the last message, or the plain texts of the window reached.
    QString act(Action action)
    {
        switch (action) {
        case Action::StartExam:
            startExam();
            // A non-null exam window counts as started here, whereas the Exhibit and ScoreSheet
            // cases require it to be visible.
            if (m_program->window(WindowId::Exam))
                return QStringLiteral("(the exam started)");
            return lastMessage();
        case Action::Review:
            m_program->control<QAction>(WindowId::Main, QStringLiteral("menuFileSubExam1"))->trigger();
            return lastMessage();
        case Action::Information:
            // The test information window is reached but Command1 is not clicked, so its labels
            // can be read as shown.
            m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
            m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuExamsub1"))->trigger();
            return plainLabelTexts(m_program->window(WindowId::TestInformation));
        case Action::Exhibit:
            startExam();
            if (!m_program->isVisible(WindowId::Exam))
                return QStringLiteral("(the exam did not start: %1)").arg(lastMessage());
            // The exam's exhibit button. What follows is either the viewer window or a refusal
            // message.
            m_program->click(WindowId::Exam, QStringLiteral("Picture1"));
            if (m_program->window(WindowId::ExhibitViewer))
                return QStringLiteral("(the picture was shown)");
            return lastMessage();
        case Action::ScoreSheet:
            // The candidate name is the markup text, so it reaches the score sheet.
            startExam(kMarkup);
            if (!m_program->isVisible(WindowId::Exam))
                return QStringLiteral("(the exam did not start: %1)").arg(lastMessage());
            m_program->endExam();
            return plainLabelTexts(m_program->window(WindowId::ScoreSheet));
        case Action::StoredDraw: {
            // Opens the stored draw directly through ExamSession over the program's database,
            // bypassing the menus. The fake clock supplies the time.
            ExamSession session(m_program->app.database(), 1, QStringLiteral("Ada"), m_program->fakes.clock.now());
            const Result<void> opened = session.openStoredDraw();
            // A failed Result gives its error text, which the row matches against its expected
            // parts.
            return opened ? QStringLiteral("(the draw opened)") : opened.error();
        }
        case Action::Check: {
            QList<bank::CheckProblem> problems;
            // Each problem the check finds is collected into the list, then joined one per line.
            banktool::checkBank(bank().bankPath(), bank::collectInto(problems));
            QStringList texts;
            for (const bank::CheckProblem &problem : problems)
                texts.append(problem.text());
            return texts.join(QLatin1Char('\n'));
        }
        }
        // Reached only by a value outside the enum. The empty text contains no expected part, so
        // such a row fails.
        return {};
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }
    void cleanup()
    {
        if (m_locker.isValid()) {
            m_locker.close();
            // The handle is emptied before removeDatabase; Qt warns about removing a connection
            // that is still in use otherwise.
            m_locker = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        }
        m_program.reset();
    }

    void eachBadInputGetsItsMessageAndChangesNothing_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("said");   // parts of what the user is shown
        // Rows where the exam actually starts pass false here.
        QTest::addColumn<bool>("bankUnchanged"); // false where the exam rightly writes its draw

        // The bank file itself.
        QTest::newRow("missing bank") << Action::StartExam << QStringList{"varnex09.mdb", "was not found"} << true;
        QTest::newRow("empty bank") << Action::StartExam << QStringList{"varnex09.mdb", "is empty"} << true;
        QTest::newRow("text file") << Action::StartExam << QStringList{"is not a question database"} << true;
        QTest::newRow("damaged bank") << Action::StartExam << QStringList{"varnex09.mdb", "damaged"} << true;
        QTest::newRow("Access file") << Action::StartExam << QStringList{"Access (Jet) database", "nothing was changed"}
                                     << true;
        QTest::newRow("damaged Access file")
            << Action::StartExam << QStringList{"could not be converted", "The original was left as it was"} << true;
        QTest::newRow("Access file the reader crashes on")
            << Action::StartExam << QStringList{"its pages are damaged", "The original was left as it was"} << true;
        QTest::newRow("locked bank") << Action::StartExam
                                     << QStringList{"another program is using the question database"} << true;
        // Its tables and fields.
        QTest::newRow("missing table") << Action::StartExam << QStringList{"Missing: the table \"exam11\""} << true;
        // The comma makes prepare use "missing table", so this row builds the same bank but opens
        // Review.
        QTest::newRow("missing table, review") << Action::Review << QStringList{"the table \"exam11\""} << true;
        QTest::newRow("missing field") << Action::StartExam << QStringList{"the field diagram1 of the table \"exam1\""}
                                       << true;
        // Its rows.
        QTest::newRow("text IDs") << Action::StartExam << QStringList{"exam1", "whole numbers", "\"Q1\""} << true;
        QTest::newRow("missing key row") << Action::StartExam << QStringList{"exam11", "7", "no row"} << true;
        QTest::newRow("drawn IDs the sheet lacks") << Action::StoredDraw << QStringList{"exam1", "IDs 1, 2"} << true;
        QTest::newRow("59 questions") << Action::StartExam
                                      << QStringList{"Request is greated than the total number of records."} << true;
        QTest::newRow("no questions") << Action::StartExam
                                      << QStringList{"Request is greated than the total number of records."} << true;
        QTest::newRow("Null key mark") << Action::Check << QStringList{"exam 1, ID 5: correctanswer1 is Null in exam11"}
                                       << true;
        QTest::newRow("huge texts") << Action::StartExam << QStringList{"(the exam started)"} << false;
        QTest::newRow("Null texts") << Action::StartExam << QStringList{"(the exam started)"} << false;
        // Markup from outside is shown as written.
        QTest::newRow("markup in test_name") << Action::Information << QStringList{kMarkup} << true;
        QTest::newRow("markup in the candidate name") << Action::ScoreSheet << QStringList{kMarkup} << false;
        QTest::newRow("markup in an exhibit name")
            << Action::Exhibit << QStringList{"\"" + kMarkup + "\"", "was not found"} << false;
        // Exhibit pictures.
        QTest::newRow("absolute exhibit")
            << Action::Exhibit << QStringList{"\"/etc/passwd\"", "absolute path"} << false;
        QTest::newRow("exhibit outside") << Action::Exhibit << QStringList{"\"..\\outside.png\"", "outside the folder"}
                                         << false;
        QTest::newRow("exhibit link to a device")
            << Action::Exhibit << QStringList{"\"zero.png\"", "outside the folder"} << false;
        QTest::newRow("FIFO exhibit") << Action::Exhibit << QStringList{"\"pipe.png\"", "not a file"} << false;
        QTest::newRow("folder exhibit") << Action::Exhibit << QStringList{"\"pics\"", "not a file"} << false;
        QTest::newRow("missing exhibit") << Action::Exhibit << QStringList{"\"gone.png\"", "was not found"} << false;
        QTest::newRow("empty exhibit") << Action::Exhibit << QStringList{"\"empty.png\"", "is empty"} << false;
        QTest::newRow("broken exhibit") << Action::Exhibit
                                        << QStringList{"\"broken.png\"", "could not be read as a picture"} << false;
        QTest::newRow("exhibit names in the check")
            << Action::Check << QStringList{"exam 1, ID 1: exhibit refused", "\"/etc/passwd\"", "absolute path"}
            << true;
    }
    void eachBadInputGetsItsMessageAndChangesNothing()
    {
        QFETCH(Action, action);
        QFETCH(QStringList, said);
        QFETCH(bool, bankUnchanged);

        // Takes the data tag up to its first comma. "missing table, review" thus becomes "missing
        // table", and a tag without a comma is used whole.
        prepare(QString::fromUtf8(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0));
        // Taken after prepare, so prepare's own changes, such as the journal switch and the
        // exhibit files, already count as the starting state.
        const QMap<QString, QByteArray> before = folderContents(bank().folder());
        const QString shown = act(action);
        for (const QString &part : said)
            QVERIFY2(shown.contains(part), qPrintable(shown));
        QMap<QString, QByteArray> after = folderContents(bank().folder());
        // Example: before holds {varnex09.mdb, zero.png} and after holds {varnex09.mdb,
        // varnex09.mdb.exam1.lock, zero.png}; both reduce to {zero.png}. The lock file is removed
        // only from after, so one left over in before would fail the row.
        if (!bankUnchanged) { // the draw and marks are written as in any exam, its lock held; every other file stays
            QMap<QString, QByteArray> withoutBank = before;
            withoutBank.remove(QStringLiteral("varnex09.mdb"));
            after.remove(QStringLiteral("varnex09.mdb"));
            after.remove(QStringLiteral("varnex09.mdb.exam1.lock"));
            QCOMPARE(after, withoutBank);
        } else {
            QCOMPARE(after, before);
        }
        // Any prompt that appeared with no answer queued for it fails the row, even when its
        // message matched.
        QVERIFY2(m_program->fakes.prompts.unexpected().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
    }
};

// Creates the application object and runs every private slot, with init and cleanup around each
// data row. The moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestBadInputs)
#include "tst_badinputs.moc"
