// The draw of an exam's questions into tblRandom.
#include "core/db/Database.h"
#include "core/db/RandomDraw.h"
#include "support/BankFixture.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

// Each slot builds a bank through BankFixture, opens a Database, draws with a seeded
// QRandomGenerator so every run draws the same questions, and then reads tblRandom and the exam
// tables back through the fixture to check what the draw wrote.
class TestRandomDraw : public QObject
{
    Q_OBJECT

private:
    // Reads tblRandom's IDs ordered by sl_no, which gives the draw in the order it was numbered;
    // two tests compare against it.
    static QList<int> drawnIds(BankFixture &bank)
    {
        QList<int> ids;
        for (const QVariant &v : bank.column(QStringLiteral("SELECT ID FROM tblRandom ORDER BY sl_no")))
            ids.append(v.toInt());
        return ids;
    }

private slots:
    void drawsDistinctExistingIdsNumberedInDrawOrder_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("wanted");
        // sixty holds 101..160, gaps holds 7, 14, ... 420, sparse holds 1..59 plus 2000000000, and
        // larger holds 1..500.
        QList<int> sixty, gaps, sparse, larger;
        for (int i = 1; i <= 500; ++i)
            larger.append(i);
        for (int i = 1; i <= 60; ++i) {
            sixty.append(100 + i);
            gaps.append(i * 7);
            sparse.append(i == 60 ? 2000000000 : i); // one ID far out: no loop over the range
        }
        QTest::newRow("60 of 60") << sixty << 60;
        QTest::newRow("gaps in the numbering") << gaps << 60;
        QTest::newRow("one ID far from the rest") << sparse << 60;
        // Draws a single question from sixty, so sl_no must still start at 1.
        QTest::newRow("one question") << sixty << 1;
        QTest::newRow("60 of a larger bank") << larger << 60;
    }
    void drawsDistinctExistingIdsNumberedInDrawOrder()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, wanted);
        BankFixture bank;
        for (int id : ids)
            bank.addQuestion(2, {id, {}, {1}});
        Database db;
        // A fixed seed makes the shuffle repeat, so the order check at the end cannot pass or fail
        // by chance.
        QRandomGenerator random(7);
        const Result<DrawnQuestions> result = drawRandomQuestions(db, 2, wanted, random);
        QVERIFY2(result, qPrintable(result.error()));
        QVERIFY(!result->tooFew);

        const QList<int> drawn = drawnIds(bank);
        // The IDs returned are qint64, so each stored int is widened before the comparison.
        QCOMPARE(result->ids.size(), drawn.size()); // handed back in the order stored
        for (int k = 0; k < drawn.size(); ++k)
            QCOMPARE(result->ids.at(k), qint64(drawn.at(k)));
        QCOMPARE(drawn.size(), wanted);
        // A set as large as the list proves that no ID was drawn twice.
        QCOMPARE(QSet<int>(drawn.begin(), drawn.end()).size(), wanted);
        for (int id : drawn)
            QVERIFY(ids.contains(id));
        QList<int> order;
        for (const QVariant &v : bank.column(QStringLiteral("SELECT sl_no FROM tblRandom ORDER BY sl_no")))
            order.append(v.toInt());
        // sl_no must run 1, 2, ... wanted with no gap; with wanted 1 only sl_no 1 is checked.
        for (int k = 0; k < wanted; ++k)
            QCOMPARE(order.at(k), k + 1);
        // Only rows that draw the whole bank of 60 are a full permutation, so only there can the
        // drawn list be compared with the insertion order.
        if (wanted == 60 && ids.size() == 60)
            QVERIFY(drawn != ids); // drawn in random order, not in stored order
    }

    void tooFewQuestionsLeaveTheDrawEmpty_data()
    {
        QTest::addColumn<int>("questions");
        QTest::newRow("one fewer") << 59;
        QTest::newRow("empty table") << 0;
    }
    // Asking for 60 from a bank of 59 or 0 is not an error: the result succeeds with tooFew set
    // and no IDs, and the earlier draw's row is deleted rather than kept.
    void tooFewQuestionsLeaveTheDrawEmpty()
    {
        QFETCH(int, questions);
        BankFixture bank;
        bank.addQuestions(1, 1, questions);
        bank.exec(QStringLiteral("INSERT INTO tblRandom VALUES (1, 99)")); // an earlier draw
        Database db;
        QRandomGenerator random(1);
        const Result<DrawnQuestions> result = drawRandomQuestions(db, 1, 60, random);
        QVERIFY2(result, qPrintable(result.error()));
        QVERIFY(result->tooFew);
        QVERIFY(result->ids.isEmpty());
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 0);
    }

    // Exams 1 and 3 hold the same three IDs with different marks; drawing exam 1 must reset only
    // exam 1's marks and leave exam 3's alone.
    void aNewDrawClearsThatExamsLeftoverMarksOnly()
    {
        BankFixture bank;
        for (int id = 1; id <= 3; ++id) {
            bank.addQuestion(1, {id, {}, {1}, {2, 3}});
            bank.addQuestion(3, {id, {}, {1}, {4}});
        }
        Database db;
        QRandomGenerator random(3);
        QVERIFY(drawRandomQuestions(db, 1, 3, random));
        for (int id = 1; id <= 3; ++id) {
            QCOMPARE(bank.marks(1, id), QStringLiteral("0000"));
            QCOMPARE(bank.marks(3, id), QStringLiteral("0001"));
        }
        // The reset must leave exam11's correctanswer1 column summing to 3, one per question.
        QCOMPARE(bank.value(QStringLiteral("SELECT sum(correctanswer1) FROM exam11")).toInt(), 3);
    }

    // The reset writes only rows that hold a mark, wherever they are (a bank
    // may come with marks on rows no draw took); through the program's index
    // of marked rows, or without it when the bank cannot take it.
    void aNewDrawWritesOnlyTheRowsThatHoldMarks_data()
    {
        QTest::addColumn<bool>("indexable");
        QTest::newRow("index added") << true;
        QTest::newRow("no index") << false;
    }
    // Marks sit on rows 7, 150 and 299 of 300. The trigger logs every updated exam1 row into
    // written, so the list at the end shows exactly which rows the draw wrote, with and without
    // the index.
    void aNewDrawWritesOnlyTheRowsThatHoldMarks()
    {
        QFETCH(bool, indexable);
        BankFixture bank;
        bank.addQuestions(1, 1, 300);
        if (!indexable) // a view of the same name stands in the index's way
            bank.exec(QStringLiteral("CREATE VIEW exam1_marked_rows AS SELECT 1"));
        bank.exec(QStringLiteral("UPDATE exam1 SET correctanswer2 = 1 WHERE ID IN (7, 150)"));
        bank.exec(QStringLiteral("UPDATE exam1 SET correctanswer4 = 1, correctanswer1 = 1 WHERE ID = 299"));
        // The log is set up after the marks are placed, so the setup's own updates are not
        // counted.
        bank.exec(QStringLiteral("CREATE TABLE written (ID INTEGER)"));
        bank.exec(QStringLiteral(
            "CREATE TRIGGER counted AFTER UPDATE ON exam1 BEGIN INSERT INTO written VALUES (NEW.ID); END"));
        Database db;
        QRandomGenerator random(9);
        QVERIFY(drawRandomQuestions(db, 1, 60, random));
        // Row 299 has two marks but must be written only once, like the others.
        QCOMPARE(bank.column(QStringLiteral("SELECT ID FROM written ORDER BY ID")), QVariantList({7, 150, 299}));
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM exam1 WHERE correctanswer1 + correctanswer2"
                                           " + correctanswer3 + correctanswer4 <> 0"))
                     .toInt(),
                 0);
        // The index of marked rows is the program's own, made when it opened the bank.
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                                           " AND name = 'exam1_marked_rows'"))
                     .toInt(),
                 indexable ? 1 : 0);
    }

    // A table whose ID is no row key (a converted bank) gets an index on ID to
    // look the IDs up; a bank that cannot take it (read-only) draws by rank.
    void aTableWithoutARowKeyDrawsTheSame_data()
    {
        QTest::addColumn<bool>("indexable");
        QTest::newRow("index added") << true;
        QTest::newRow("no index") << false;
    }
    // CREATE TABLE AS copies the columns but not the primary key, so after the rename ID is a
    // plain column and no longer the row key.
    void aTableWithoutARowKeyDrawsTheSame()
    {
        QFETCH(bool, indexable);
        BankFixture bank;
        bank.addQuestions(1, 1, 200);
        bank.exec(QStringLiteral("CREATE TABLE loose AS SELECT * FROM exam1"));
        bank.exec(QStringLiteral("DROP TABLE exam1"));
        bank.exec(QStringLiteral("ALTER TABLE loose RENAME TO exam1"));
        if (!indexable) // the index cannot be made: a view of the same name stands in its way
            bank.exec(QStringLiteral("CREATE VIEW exam1_ids AS SELECT 1"));
        Database db;
        QRandomGenerator random(4);
        const Result<DrawnQuestions> result = drawRandomQuestions(db, 1, 60, random);
        QVERIFY2(result, qPrintable(result.error()));
        // Sixty distinct IDs inside 1..200 must come out whether the IDs are looked up through
        // exam1_ids or drawn by rank.
        QCOMPARE(QSet<qint64>(result->ids.begin(), result->ids.end()).size(), 60);
        for (qint64 id : result->ids)
            QVERIFY(id >= 1 && id <= 200);
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                                           " AND name = 'exam1_ids'"))
                     .toInt(),
                 indexable ? 1 : 0);
    }

    // By lookup when the IDs lie close, by rank when they lie far apart.
    void everyQuestionIsEquallyLikely_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("close IDs") << QList<int>{10, 11, 12, 13};
        QTest::newRow("IDs far apart") << QList<int>{1, 2, 3, 2000000000};
    }
    // Four questions, 800 single draws, so each ID is expected about 200 times; the bounds
    // 150..250 allow 50 either way. With 2000000000 in the bank, a draw over the span of values
    // would almost always pick it, so this row fails unless the draw goes by rank.
    void everyQuestionIsEquallyLikely()
    {
        QFETCH(QList<int>, ids);
        BankFixture bank;
        for (int id : ids)
            bank.addQuestion(3, {id, {}, {1}});
        Database db;
        QRandomGenerator random(11);
        QHash<int, int> firsts;
        // One generator serves all runs, so each run continues the same sequence instead of
        // repeating the first draw.
        for (int run = 0; run < 800; ++run) {
            QVERIFY(drawRandomQuestions(db, 3, 1, random));
            // Each draw replaces tblRandom, so the single row read is this run's pick.
            ++firsts[bank.value(QStringLiteral("SELECT ID FROM tblRandom")).toInt()];
        }
        for (int id : ids)
            QVERIFY2(firsts.value(id) > 150 && firsts.value(id) < 250, qPrintable(QString::number(firsts.value(id))));
    }

    // The trigger aborts the insert of sl_no 30, after the marks were reset and 29 rows were
    // written. The checks require that the error text is passed on and that the old draw (42) and
    // the mark on ID 5 are both back as they were.
    void aFailedWriteLeavesTheBankAsItWas()
    {
        BankFixture bank;
        bank.addQuestions(1, 1, 60);
        bank.exec(QStringLiteral("UPDATE exam1 SET correctanswer2 = 1 WHERE ID = 5"));
        bank.exec(QStringLiteral("INSERT INTO tblRandom VALUES (1, 42)"));
        bank.exec(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON tblRandom WHEN NEW.sl_no = 30"
                                 " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
        Database db;
        QRandomGenerator random(5);
        const Result<DrawnQuestions> result = drawRandomQuestions(db, 1, 60, random);
        QVERIFY(!result);
        QVERIFY2(result.error().contains(QStringLiteral("disk is full")), qPrintable(result.error()));
        QCOMPARE(drawnIds(bank), QList<int>{42});
        QCOMPARE(bank.marks(1, 5), QStringLiteral("0100"));
    }
};

// Runs the tests with a core application only, since none of these slots opens a window.
QTEST_GUILESS_MAIN(TestRandomDraw)
#include "tst_randomdraw.moc"
