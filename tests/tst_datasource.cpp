// The data source: moves and their ends, fields and Null, bound widgets, and
// the write-back of marks (end to end: tick, move on, move back, read the row).
#include "core/db/DataSource.h"
#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/db/Statements.h"
#include "gui/kit/BoundWidgets.h"
#include "support/BankFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTextEdit>

namespace {

// Describes where an exam's marks are written: the sheet table named from the exam number (exam 1
// gives exam1), its key column qualified by that table (exam1.ID), and the four correctanswer
// fields. The tests below expect a write to any other field, such as question, to be refused.
DataSource::WriteBack marksOf(int exam)
{
    const QString sheet = QStringLiteral("exam%1").arg(exam);
    return {sheet,
            sheet + QStringLiteral(".ID"),
            {QStringLiteral("correctanswer1"), QStringLiteral("correctanswer2"), QStringLiteral("correctanswer3"),
             QStringLiteral("correctanswer4")}};
}

// Fills tblRandom in the drawn order, with slots counting up from 1 in list order. For example,
// draw({12, 10, 11}) stores (1, 12), (2, 10) and (3, 11), and the tests expect the drawn-questions
// query to return question 12 first.
void draw(BankFixture &bank, const QList<int> &ids)
{
    // The slot is incremented before use below, so the first slot is 1, not 0.
    int slot = 0;
    for (int id : ids)
        bank.exec(QStringLiteral("INSERT INTO tblRandom (sl_no, ID) VALUES (?, ?)"), {++slot, id});
}

} // namespace

// Each test builds its own BankFixture, Database and sources on the stack, so no member state
// carries over from one test to the next.
class TestDataSource : public QObject
{
    Q_OBJECT

private slots:
    // A source on its last row holds no statement open, so a write after
    // another program changed the bank is not refused as if it were locked.
    void aSourceOnItsLastRowLeavesTheBankToOtherPrograms()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 2);
        bank.addTestInformation();
        Database db;
        DataSource information(db, DataSource::Mode::ReadOnly);
        // Two read-only sources stay open side by side. The key source is then moved to its second
        // row, which with two questions is its last.
        QVERIFY(information.setRecordSource(statements::testInformationQuery()));
        DataSource key(db, DataSource::Mode::ReadOnly);
        QVERIFY(key.setRecordSource(statements::answerKeyQuery(1)));
        QVERIFY(key.moveNext());
        QVERIFY(key.hasCurrentRow());

        // The bank is changed through the fixture's own connection, and then a write goes through
        // db while both sources are still alive. QVERIFY2 prints the engine's message if the write
        // is refused.
        bank.exec(QStringLiteral("UPDATE exam11 SET explanation = 'changed elsewhere' WHERE ID = 1"));
        const Result<void> written = db.exec(QStringLiteral("UPDATE exam1 SET correctanswer1 = 1 WHERE ID = 2"));
        QVERIFY2(written, qPrintable(written.error()));
    }

    // Between moves the source holds nothing open: another program may write
    // the bank (and empty its log) mid-exam, and the marks of every later move
    // are still stored.
    void aWriteByAnotherProgramBetweenMovesLeavesTheMarksWritable()
    {
        BankFixture bank;
        // Sixty questions are drawn in ID order, so the row at position p holds ID p + 1.
        bank.addQuestions(1, 1, 60);
        QList<int> ids;
        for (int id = 1; id <= 60; ++id)
            ids.append(id);
        draw(bank, ids);
        Database db;
        DataSource source(db, DataSource::Mode::Updatable);
        // The write-back is set before the record source is opened, which is the order every
        // updatable test here uses.
        source.setWriteBack(marksOf(1));
        QVERIFY(source.setRecordSource(statements::drawnQuestionsQuery(1)));
        // The mark on ID 1 is held until the step below writes it.
        QVERIFY(source.setField(QStringLiteral("correctanswer1"), 1));
        QVERIFY(source.stepForward());

        bank.exec(QStringLiteral("UPDATE exam11 SET explanation = 'changed elsewhere' WHERE ID = 5"));
        // A second, separately named connection to the bank file acts as the other program. The
        // name keeps it apart from Qt's default connection.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(QDir::current().absoluteFilePath(QStringLiteral("varnex09.mdb")));
        QVERIFY(other.open());
        {
            // The query lives in its own block, so it is destroyed before its connection is closed
            // and removed.
            QSqlQuery checkpoint(other);
            // TRUNCATE asks SQLite to copy the whole log into the bank and cut the log file to
            // zero length. The single result row's first column tells whether a reader blocked
            // that.
            QVERIFY(checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
            QVERIFY(checkpoint.next());
            QCOMPARE(checkpoint.value(0).toInt(), 0); // not busy: no reader holds the log
        }
        // The handle is closed and replaced by an empty one before removeDatabase, because Qt
        // warns when a connection is removed while a QSqlDatabase still refers to it.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));

        // A second mark goes on ID 2. The step must store it even though the log was emptied under
        // the source, and the mark stored by the first step must still be there.
        QVERIFY(source.setField(QStringLiteral("correctanswer2"), 1));
        const Result<void> moved = source.stepForward();
        QVERIFY2(moved, qPrintable(moved.error()));
        QCOMPARE(bank.marks(1, 1), QStringLiteral("1000"));
        QCOMPARE(bank.marks(1, 2), QStringLiteral("0100"));
    }

    void movesStepThroughTheRowsAndStopAtBofAndEof()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 3);
        Database db;
        DataSource source(db, DataSource::Mode::ReadOnly);
        QVERIFY(source.setRecordSource(statements::answerKeyQuery(1)));
        // Opening lands on the first row at once, so no move is needed before reading.
        QCOMPARE(source.field(QStringLiteral("ID")).toInt(), 1);

        QVERIFY(source.moveNext());
        QVERIFY(source.moveNext());
        // Field names match regardless of case: "id" reads the same column as "ID".
        QCOMPARE(source.field(QStringLiteral("id")).toInt(), 3);
        QVERIFY(source.moveNext()); // past the last row: EOF, no error
        QVERIFY(source.isEof());
        QVERIFY(!source.hasCurrentRow());
        // On EOF a field reads as an invalid QVariant, unlike a Null field, which is valid but
        // null.
        QVERIFY(!source.field(QStringLiteral("ID")).isValid());
        QVERIFY(!source.moveNext()); // nothing to move from
        // From EOF, one move back returns to the last row, ID 3.
        QVERIFY(source.movePrevious());
        QCOMPARE(source.field(QStringLiteral("ID")).toInt(), 3);

        QVERIFY(source.moveFirst());
        QVERIFY(source.movePrevious()); // before the first row: BOF
        QVERIFY(source.isBof());
        QVERIFY(!source.movePrevious());
        // From BOF, a move forward lands on the first row, mirroring the EOF case above.
        QVERIFY(source.moveNext());
        QCOMPARE(source.field(QStringLiteral("ID")).toInt(), 1);

        QVERIFY(source.moveLast());
        QCOMPARE(source.field(QStringLiteral("ID")).toInt(), 3);
        // rowCount gives the full count, 3, without leaving the last row.
        QCOMPARE(source.rowCount(), 3);

        // A question window's steps stay on the last and the first row.
        QVERIFY(source.stepForward());
        // Positions are zero-based: the last of three rows is 2, and the step from it did not go
        // on to EOF.
        QCOMPARE(source.position(), 2);
        // Three steps back from position 2 reach 1, then 0, and the third leaves the source on 0
        // rather than at BOF.
        QVERIFY(source.stepBack());
        QVERIFY(source.stepBack());
        QVERIFY(source.stepBack());
        QCOMPARE(source.position(), 0);
        QCOMPARE(source.field(QStringLiteral("ID")).toInt(), 1);
    }

    void everyMoveOnASetWithoutRowsFails()
    {
        BankFixture bank;
        Database db;
        DataSource source(db, DataSource::Mode::ReadOnly);
        QSignalSpy errors(&source, &DataSource::errorOccurred);
        // No questions were added, so the key query with parameter 7 matches no row. Opening still
        // succeeds.
        QVERIFY(source.setRecordSource(statements::questionKeyQuery(1), {7}));
        QVERIFY(!source.hasCurrentRow());
        QCOMPARE(source.rowCount(), 0);
        QVERIFY(!source.moveFirst());
        QVERIFY(!source.moveLast());
        QVERIFY(!source.moveNext());
        QVERIFY(!source.stepForward());
        QVERIFY(!source.stepBack());
        // All moves fail alike, and this one's message is checked as a sample.
        const Result<void> moved = source.movePrevious();
        QVERIFY(!moved);
        QCOMPARE(moved.error(), QStringLiteral("No current record."));
        QCOMPARE(errors.count(), 0); // no engine failure: nothing to report
    }

    void nullFieldsStayNullAndEmptyTextStaysEmpty()
    {
        BankFixture bank;
        // By the checks below, the first row keeps Null in diagram1 and question_type while the
        // second stores empty text, so the two cases can be told apart.
        bank.addQuestion(1, {1, {}, {1}, {}, QVariant(), QVariant()});
        bank.addQuestion(1, {2, {}, {1}, {}, QStringLiteral(""), QStringLiteral("")});
        Database db;
        DataSource source(db, DataSource::Mode::ReadOnly);
        QVERIFY(source.setRecordSource(QStringLiteral("exam11")));
        // A Null field reads as a valid QVariant that is null. An unknown name, checked last,
        // reads as an invalid one.
        QVERIFY(source.field(QStringLiteral("diagram1")).isValid());
        QVERIFY(source.field(QStringLiteral("diagram1")).isNull());
        QVERIFY(source.field(QStringLiteral("question_type")).isNull());
        QVERIFY(source.moveNext());
        // Empty text must come back as a non-null empty string and not collapse into Null.
        QVERIFY(!source.field(QStringLiteral("diagram1")).isNull());
        QCOMPARE(source.field(QStringLiteral("diagram1")).toString(), QString());
        QVERIFY(!source.field(QStringLiteral("no_such_field")).isValid());
    }

    void boundWidgetsShowTheCurrentRow()
    {
        BankFixture bank;
        bank.addQuestion(1, {1, QStringLiteral("First?"), {2}});
        bank.addQuestion(1, {2, QStringLiteral("Second?"), {1, 4}, {}, QVariant(), QVariant()});
        Database db;
        DataSource source(db, DataSource::Mode::ReadOnly);
        // Widgets are bound before the record source is opened. Opening alone fills them, with no
        // move.
        BoundWidgets shown(source);
        QLineEdit id;
        QTextEdit question;
        QLabel type;
        QCheckBox mark1, mark2;
        QRadioButton option4;
        shown.bind(&id, QStringLiteral("ID"));
        shown.bind(&question, QStringLiteral("question"));
        shown.bind(&type, QStringLiteral("question_type"));
        // Each check box shows whether its mark field is set, and the radio button is bound the
        // same way.
        shown.bind(&mark1, QStringLiteral("correctanswer1"));
        shown.bind(&mark2, QStringLiteral("correctanswer2"));
        shown.bind(&option4, QStringLiteral("correctanswer4"));
        QVERIFY(source.setRecordSource(QStringLiteral("exam11")));
        QCOMPARE(id.text(), QStringLiteral("1"));
        QCOMPARE(question.toPlainText(), QStringLiteral("First?"));
        QCOMPARE(type.text(), QStringLiteral("single_answer"));
        // Question 1's marks {2} tick only the second box.
        QVERIFY(!mark1.isChecked());
        QVERIFY(mark2.isChecked());

        // A move refreshes every bound widget: question 2 has marks {1, 4} and a Null type.
        QVERIFY(source.moveNext());
        QCOMPARE(question.toPlainText(), QStringLiteral("Second?"));
        QCOMPARE(type.text(), QString()); // Null shows as nothing
        QVERIFY(mark1.isChecked());
        QVERIFY(!mark2.isChecked());
        QVERIFY(option4.isChecked());
    }

    // A text box lays a paragraph out whole before it shows any of it: a
    // paragraph beyond 4096 characters is shown as several, ended at a space
    // (the space becomes the break) or, with none near, at that length; a
    // text beyond 32768 characters is put in a part at a time.
    // Shorter texts show exactly as stored; a label shows the first 1024
    // characters of a longer text and an ellipsis.
    void longTextsAreShownInPiecesALayoutCanTake_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("inBox");                                     // what the box holds; empty: as stored
        // 1000 repeats of five characters make 5000 characters in a single paragraph.
        const QString words = QStringLiteral("word ").repeated(1000);           // 5000 characters
        // 600 lines of 15 characters make 9000 in all, with no paragraph near the limit.
        const QString lines = QStringLiteral("a line of text\n").repeated(600); // 9000, short paragraphs
        QTest::newRow("short text") << QStringLiteral("Which layer?\nThe second line.") << QString();
        QTest::newRow("long text of short paragraphs") << lines << QString();
        // A paragraph exactly at the limit is shown whole.
        QTest::newRow("4096 characters") << QString(4096, QLatin1Char('x')) << QString();
        // The spaces of "word word ..." sit at indexes 4, 9, ..., 5k + 4. Index 4094 (k = 818) is
        // the last space that keeps the first paragraph within 4096, so it becomes the break and
        // the first paragraph is 4094 characters.
        QTest::newRow("a long paragraph of words") << words << QString(words).replace(4094, 1, QLatin1Char('\n'));
        // With no space, the cut falls at 4096 and a newline is inserted rather than replacing a
        // character: 4096 + 1 + 904 = 5001 characters.
        QTest::newRow("a long paragraph without spaces")
            << QString(5000, QLatin1Char('x'))
            << QString(4096, QLatin1Char('x')) + QLatin1Char('\n') + QString(904, QLatin1Char('x'));
        // 200000 repeats make one million characters, far past 32768. "(pieces)" marks a row that
        // is checked against the rule, not against an exact text.
        QTest::newRow("a megabyte") << QStringLiteral("word ").repeated(200000) << QStringLiteral("(pieces)");
    }
    void longTextsAreShownInPiecesALayoutCanTake()
    {
        QFETCH(QString, stored);
        QFETCH(QString, inBox);
        BankFixture bank;
        // The text under test is stored as question 1's question field.
        bank.addQuestion(1, {1, stored, {1}});
        Database db;
        DataSource source(db, DataSource::Mode::ReadOnly);
        BoundWidgets shown(source);
        QTextEdit question;
        QPlainTextEdit plain;
        QLabel label;
        // The same field is bound to all three kinds of widget.
        shown.bind(&question, QStringLiteral("question"));
        shown.bind(&plain, QStringLiteral("question"));
        shown.bind(&label, QStringLiteral("question"));
        QVERIFY(source.setRecordSource(QStringLiteral("exam11")));
        // The beginning at once; a text beyond 32768 characters fills up while the program is idle.
        const QString atOnce = question.toPlainText();
        QVERIFY(!atOnce.isEmpty() && atOnce.size() <= 32768);
        // A break made at a space keeps the length, so the "as stored" and "(pieces)" rows end at
        // the stored size. The row without spaces ends at its inBox size, which is one longer.
        const qsizetype filled = inBox.isEmpty() || inBox == QLatin1String("(pieces)") ? stored.size() : inBox.size();
        // QTRY_COMPARE keeps the event loop running until the idle-time filling reaches that
        // length or the wait times out.
        QTRY_COMPARE(question.toPlainText().size(), filled);
        QTRY_COMPARE(plain.toPlainText().size(), filled);

        const QString boxed = question.toPlainText();
        // What showed at once must be the start of the final text, not something replaced later.
        QVERIFY(boxed.startsWith(atOnce));
        QCOMPARE(plain.toPlainText(), boxed);
        if (inBox.isEmpty()) {
            QCOMPARE(boxed, stored);
        } else if (inBox == QLatin1String("(pieces)")) {
            // Turning every break back into a space must give the stored text, which proves each
            // break replaced a space.
            QCOMPARE(QString(boxed).replace(QLatin1Char('\n'), QLatin1Char(' ')), stored);
            const QStringList paragraphs = boxed.split(QLatin1Char('\n'));
            for (const QString &paragraph : paragraphs)
                QVERIFY(paragraph.size() <= 4096 && (paragraph.size() > 2048 || &paragraph == &paragraphs.last()));
        } else {
            QCOMPARE(boxed, inBox);
        }
        // A label gets at most 1024 characters followed by U+2026, the ellipsis. For example, 5000
        // stored characters show as 1025.
        QCOMPARE(label.text(), stored.size() <= 1024 ? stored : stored.left(1024) + QChar(0x2026));
    }

    void aTickedMarkIsWrittenWhenTheSourceMovesAndShownWhenItComesBack()
    {
        BankFixture bank;
        // Three questions, IDs 10 to 12, are added to exam 1, and the draw puts 12 first, then 10,
        // then 11.
        bank.addQuestions(1, 10, 3);
        draw(bank, {12, 10, 11});
        Database db;
        DataSource source(db, DataSource::Mode::Updatable);
        BoundWidgets shown(source);
        source.setWriteBack(marksOf(1));
        QCheckBox mark2, mark3;
        shown.bind(&mark2, QStringLiteral("correctanswer2"));
        shown.bind(&mark3, QStringLiteral("correctanswer3"));
        QVERIFY(source.setRecordSource(statements::drawnQuestionsQuery(1)));
        // With tblRandom joined to the question table, the ID field is named with its table.
        QCOMPARE(source.field(QStringLiteral("tblRandom.ID")).toInt(), 12);

        // A click on a bound box marks the source modified.
        mark2.click();
        QVERIFY(source.isModified());
        QCOMPARE(bank.marks(1, 12), QStringLiteral("0000")); // not yet: the row is still current
        // Leaving the row writes its pending mark, the second of four, so the bank reads "0100".
        QVERIFY(source.moveNext());
        QCOMPARE(bank.marks(1, 12), QStringLiteral("0100"));
        QVERIFY(!mark2.isChecked()); // question 10 has no marks

        // The tick on question 10 is written by the move back, so writes happen in either
        // direction.
        mark3.click();
        QVERIFY(source.movePrevious());
        QCOMPARE(bank.marks(1, 10), QStringLiteral("0010"));
        QVERIFY(mark2.isChecked()); // back on 12: the written mark shows
        QVERIFY(!mark3.isChecked());

        mark2.click(); // untick is written too
        // close writes the pending untick before the source shuts.
        QVERIFY(source.close());
        QCOMPARE(bank.marks(1, 12), QStringLiteral("0000"));
        // The answer key in exam11 is untouched: question 12 keeps correctanswer1 set and
        // correctanswer2 clear, because marks go only to exam1.
        QCOMPARE(bank.value(QStringLiteral("SELECT correctanswer2 FROM exam11 WHERE ID = 12")).toInt(), 0);
        QCOMPARE(bank.value(QStringLiteral("SELECT correctanswer1 FROM exam11 WHERE ID = 12")).toInt(), 1);
    }

    // A tick shows only its own field again: the question's text keeps where
    // the candidate scrolled it.
    void aTickLeavesTheOtherWidgetsAsTheyAre()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 2);
        draw(bank, {1, 2});
        Database db;
        DataSource source(db, DataSource::Mode::Updatable);
        BoundWidgets shown(source);
        source.setWriteBack(marksOf(1));
        QTextEdit question;
        QCheckBox mark1, mark2;
        shown.bind(&question, QStringLiteral("question"));
        shown.bind(&mark1, QStringLiteral("correctanswer1"));
        shown.bind(&mark2, QStringLiteral("correctanswer2"));
        QVERIFY(source.setRecordSource(statements::drawnQuestionsQuery(1)));
        // Text is put in the box directly, as the candidate's view of it, and a tick must not
        // overwrite it.
        question.setPlainText(QStringLiteral("as the candidate left it"));
        mark1.click();
        // A change made by code to another mark refreshes that mark's own widget only.
        QVERIFY(source.setField(QStringLiteral("correctanswer2"), 1));
        QVERIFY(mark2.isChecked()); // its own widget shows the change
        QCOMPARE(question.toPlainText(), QStringLiteral("as the candidate left it"));
        QVERIFY(source.moveNext());
        // A move, by contrast, shows the next row in every widget.
        QCOMPARE(question.toPlainText(), QStringLiteral("Question 2"));
    }

    void aMarkSetByCodeIsWrittenLikeAClick()
    {
        BankFixture bank;
        // This test uses exam 2, so marksOf(2) sends the marks to exam2.
        bank.addQuestions(2, 1, 2);
        draw(bank, {1, 2});
        Database db;
        DataSource source(db, DataSource::Mode::Updatable);
        BoundWidgets shown(source);
        source.setWriteBack(marksOf(2));
        QCheckBox mark4;
        shown.bind(&mark4, QStringLiteral("correctanswer4"));
        QVERIFY(source.setRecordSource(statements::drawnQuestionsQuery(2)));
        // A setChecked from code, not a click, still goes into the pending marks.
        mark4.setChecked(true);
        QVERIFY(source.setField(QStringLiteral("correctanswer1"), 1));
        QVERIFY(!source.setField(QStringLiteral("question"), QStringLiteral("changed"))); // only marks are written
        // refresh writes the pending marks first and then reads the row again. Fields 1 and 4 set
        // give "1001".
        QVERIFY(source.refresh());
        QCOMPARE(bank.marks(2, 1), QStringLiteral("1001"));
        QVERIFY(mark4.isChecked());
    }

    void aReadOnlySourceNeverWrites()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 2);
        Database db;
        DataSource source(db, DataSource::Mode::ReadOnly);
        BoundWidgets shown(source);
        // The write-back is given, but a read-only source ignores it.
        source.setWriteBack(marksOf(1));
        QCheckBox mark1, mark2;
        shown.bind(&mark1, QStringLiteral("correctanswer1"));
        shown.bind(&mark2, QStringLiteral("correctanswer2"));
        QVERIFY(source.setRecordSource(QStringLiteral("exam11")));
        // These clicks change the boxes only, and the source stays unmodified.
        mark1.click();
        mark2.click();
        QVERIFY(!source.setField(QStringLiteral("correctanswer3"), 1));
        QVERIFY(!source.isModified());
        // Moving away and back reloads the row from the key.
        QVERIFY(source.moveNext());
        QVERIFY(source.movePrevious());
        QVERIFY(source.close());
        QVERIFY(mark1.isChecked()); // the key shows again when the row comes back
        // Each row concatenates correctanswer1 and correctanswer2. Both still read "10", so
        // nothing was written.
        QCOMPARE(bank.column(QStringLiteral("SELECT correctanswer1 || correctanswer2 FROM exam11")),
                 QVariantList({QStringLiteral("10"), QStringLiteral("10")}));
    }

    void aFailedWriteIsReportedAndTheCursorStays()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 2);
        draw(bank, {1, 2});
        // A trigger refuses every update of exam1 with the engine's disk-full text, so the write
        // at the next move fails.
        bank.exec(QStringLiteral(
            "CREATE TRIGGER full BEFORE UPDATE ON exam1 BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
        Database db;
        DataSource source(db, DataSource::Mode::Updatable);
        BoundWidgets shown(source);
        source.setWriteBack(marksOf(1));
        QSignalSpy errors(&source, &DataSource::errorOccurred);
        QCheckBox mark1;
        shown.bind(&mark1, QStringLiteral("correctanswer1"));
        QVERIFY(source.setRecordSource(statements::drawnQuestionsQuery(1)));
        mark1.click();

        // The move fails and the source does not leave the row.
        QVERIFY(!source.moveNext());
        QCOMPARE(errors.count(), 1);
        // The spy stores each emission's arguments, and the first argument of the first emission
        // is the message. It must name the question, carry the engine's text and point to the bank
        // file.
        const QString message = errors.first().first().toString();
        QVERIFY2(message.contains(QStringLiteral("question 1")) && message.contains(QStringLiteral("disk is full"))
                     && message.contains(QStringLiteral("varnex09.mdb in the folder")),
                 qPrintable(message));
        QCOMPARE(source.field(QStringLiteral("exam1.ID")).toInt(), 1);
        QVERIFY(source.isModified()); // kept, to be written when the disk has room

        // With the trigger dropped through the same db, the kept mark is written by the next move.
        QVERIFY(db.exec(QStringLiteral("DROP TRIGGER full")));
        QVERIFY(source.moveNext());
        QCOMPARE(bank.marks(1, 1), QStringLiteral("1000"));
    }

    void aWriteToAVanishedRowIsReported()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 2);
        draw(bank, {1, 2});
        Database db;
        DataSource source(db, DataSource::Mode::Updatable);
        source.setWriteBack(marksOf(1));
        QVERIFY(source.setRecordSource(statements::drawnQuestionsQuery(1)));
        QVERIFY(source.setField(QStringLiteral("correctanswer2"), 1));
        // The row is deleted through db behind the source, after a mark was set on it.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM exam1 WHERE ID = 1")));
        // submit writes the pending marks without a move. With no row left to update, it fails.
        const Result<void> written = source.submit();
        QVERIFY(!written);
        QVERIFY2(written.error().contains(QStringLiteral("no longer")), qPrintable(written.error()));
    }

    void aSourceThatCannotOpenReportsWhy_data()
    {
        // createBank is passed to BankFixture, and the row without a bank expects "was not found".
        QTest::addColumn<bool>("createBank");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no bank") << false << QStringLiteral("exam11") << QStringLiteral("was not found");
        // The drawn-questions query for exam 7 is expected to be refused with "no record source".
        QTest::newRow("no statement") << true << statements::drawnQuestionsQuery(7)
                                      << QStringLiteral("no record source");
        // Text that names no table, with a bracket and a statement separator in it, must be
        // refused with "no table named".
        QTest::newRow("bad table name") << true << QStringLiteral("x] ; DROP TABLE exam1; --")
                                        << QStringLiteral("no table named");
    }
    void aSourceThatCannotOpenReportsWhy()
    {
        QFETCH(bool, createBank);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        BankFixture bank(createBank);
        Database db;
        DataSource data(db, DataSource::Mode::ReadOnly);
        QSignalSpy errors(&data, &DataSource::errorOccurred);
        // In every case opening fails, one error is signalled and the message holds the expected
        // words. The source is left without a row, so moves fail.
        const Result<void> opened = data.setRecordSource(source);
        QVERIFY(!opened);
        QCOMPARE(errors.count(), 1);
        QVERIFY2(opened.error().contains(expected), qPrintable(opened.error()));
        QVERIFY(!data.hasCurrentRow());
        QVERIFY(!data.moveNext());
    }

    void aLargeTableOpensWithoutReadingEveryRow()
    {
        BankFixture bank;
        // With 2000 questions, the checks below show that the second, last and next-to-last rows
        // land on the right IDs.
        bank.addQuestions(1, 1, 2000);
        Database db;
        DataSource source(db, DataSource::Mode::ReadOnly);
        QVERIFY(source.setRecordSource(statements::answerKeyQuery(1)));
        QVERIFY(source.moveNext());
        QCOMPARE(source.field(QStringLiteral("ID")).toInt(), 2);
        QVERIFY(source.moveLast());
        QCOMPARE(source.field(QStringLiteral("ID")).toInt(), 2000);
        QVERIFY(source.movePrevious());
        QCOMPARE(source.field(QStringLiteral("ID")).toInt(), 1999);
    }

    // The source holds only rows around its cursor: rows behind it are read
    // again, alike from either end, and a mark written far back is kept.
    void aWalkPastTheHeldRowsReadsThemAgainAtBothEnds()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 700);
        QList<int> order;
        // The questions are drawn in reverse, so position p holds ID 700 - p: position 0 is 700
        // and position 699 is 1.
        for (int id = 700; id >= 1; --id)
            order.append(id);
        draw(bank, order);
        Database db;
        DataSource source(db, DataSource::Mode::Updatable);
        source.setWriteBack(marksOf(1));
        QVERIFY(source.setRecordSource(statements::drawnQuestionsQuery(1)));
        QVERIFY(source.setField(QStringLiteral("correctanswer3"), 1)); // on ID 700, written at the first move
        // 699 steps walk to position 699; for example, step 1 reaches ID 699.
        for (int step = 1; step < 700; ++step) {
            QVERIFY(source.stepForward());
            QCOMPARE(source.position(), step);
            QCOMPARE(source.field(QStringLiteral("tblRandom.ID")).toInt(), 700 - step);
        }
        QVERIFY(source.stepForward()); // stays on the last
        QCOMPARE(source.field(QStringLiteral("tblRandom.ID")).toInt(), 1);
        QVERIFY(source.setField(QStringLiteral("correctanswer4"), 1)); // on ID 1
        // The walk goes back from position 698 (ID 2) to 0 (ID 700), checking every step.
        for (int step = 698; step >= 0; --step) {
            QVERIFY(source.stepBack());
            QCOMPARE(source.position(), step);
            QCOMPARE(source.field(QStringLiteral("tblRandom.ID")).toInt(), 700 - step);
        }
        QVERIFY(source.stepBack());                                          // stays on the first
        QCOMPARE(source.field(QStringLiteral("correctanswer3")).toInt(), 1); // read again from the bank
        // The mark set on ID 1 was written when the first step back left that row.
        QCOMPARE(bank.marks(1, 1), QStringLiteral("0001"));

        // A jump to the far end reads ID 1 again, with its stored mark.
        QVERIFY(source.moveLast());
        QCOMPARE(source.field(QStringLiteral("correctanswer4")).toInt(), 1);
        QVERIFY(source.moveFirst());
        QCOMPARE(source.field(QStringLiteral("tblRandom.ID")).toInt(), 700);
        QCOMPARE(source.rowCount(), 700);
        QCOMPARE(source.field(QStringLiteral("tblRandom.ID")).toInt(), 700); // counting keeps the current row
        // BOF and EOF are reached from the ends just as with a short set.
        QVERIFY(source.movePrevious());
        QVERIFY(source.isBof());
        QVERIFY(source.moveLast());
        QVERIFY(source.moveNext());
        QVERIFY(source.isEof());
        QVERIFY(source.movePrevious());
        QCOMPARE(source.field(QStringLiteral("tblRandom.ID")).toInt(), 1);
    }

    // Rows of megabyte texts are held a few at a time: every move, both ends,
    // a jump and the count still land on the right row.
    void rowsOfLongTextsAreReadAFewAtATime()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 5);
        // Each question text is 1.5 million copies of one letter, 'a' + id, so ID 1 holds 'b's and
        // ID 5 holds 'f's.
        for (int id = 1; id <= 5; ++id)
            bank.exec(QStringLiteral("UPDATE %1 SET question = ? WHERE ID = ?").arg(bank::answerKeyTable(1)),
                      {QString(1'500'000, QLatin1Char('a' + id)), id});
        Database db;
        DataSource source(db, DataSource::Mode::ReadOnly);
        QVERIFY(source.setRecordSource(statements::answerKeyQuery(1)));
        // A row matches only if its ID and the first letter of its text agree, so a mix of held
        // rows would fail.
        auto at = [&](int id) {
            return source.field(QStringLiteral("ID")).toInt() == id
                   && source.field(QStringLiteral("question")).toString().startsWith(QLatin1Char('a' + id));
        };
        QVERIFY(at(1));
        for (int id = 2; id <= 5; ++id) {
            QVERIFY(source.stepForward());
            QVERIFY(at(id));
        }
        QVERIFY(source.stepForward()); // stays on the last
        QVERIFY(at(5));
        QVERIFY(source.moveNext());
        QVERIFY(source.isEof());
        // From EOF, five moves back reach ID 5 down to ID 1.
        for (int id = 5; id >= 1; --id) {
            QVERIFY(source.movePrevious());
            QVERIFY(at(id));
        }
        QVERIFY(source.movePrevious());
        QVERIFY(source.isBof());
        // moveTo takes a zero-based position, so 3 is the fourth row, ID 4.
        QVERIFY(source.moveTo(3));
        QVERIFY(at(4));
        // Counting the rows does not move off ID 4.
        QCOMPARE(source.rowCount(), 5);
        QVERIFY(at(4));
        QVERIFY(source.moveLast());
        QVERIFY(at(5));
        QVERIFY(source.moveFirst());
        QVERIFY(at(1));
    }
};

QTEST_MAIN(TestDataSource)
#include "tst_datasource.moc"
