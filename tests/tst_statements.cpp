// What each statement of the catalogue means, run on a small bank.
#include "core/db/Database.h"
#include "core/db/Statements.h"
#include "support/BankFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Every row of a query, each row as the values of the named columns joined by '|'.
QStringList rows(Database &db, const QString &sql, const QStringList &columns, const QVariantList &values = {})
{
    // Runs one statement on the opened connection and flattens its rows for a single QCOMPARE.
    QSqlQuery query(db.connection());
    // A failed prepare skips exec; either failure becomes one "error: …" row, so the fault shows
    // in the comparison's diff.
    bool ran = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!ran || !query.exec())
        return {QStringLiteral("error: ") + query.lastError().text()};
    QStringList result;
    while (query.next()) {
        QStringList fields;
        for (const QString &column : columns) {
            const int index = query.record().indexOf(column);
            // A column missing from the result shows as "?" and a Null shows as "NULL", so the two
            // cannot be mistaken for values.
            fields.append(index < 0                     ? QStringLiteral("?")
                          : query.value(index).isNull() ? QStringLiteral("NULL")
                                                        : query.value(index).toString());
        }
        result.append(fields.join(QLatin1Char('|')));
    }
    return result;
}

} // namespace

// Each test builds a small bank, opens it through Database and checks the rows one catalogue
// statement returns.
class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    void aNumberThatIsNoExamGivesNoStatement()
    {
        // 11 is refused although a table named exam11 exists, since it holds exam 1's key and is
        // no exam of its own.
        for (int n : {0, 4, 11, -1}) {
            QVERIFY(statements::drawnQuestionsQuery(n).isEmpty());
            QVERIFY(statements::questionKeyQuery(n).isEmpty());
            QVERIFY(statements::wrongAnswersQuery(n).isEmpty());
            QVERIFY(statements::wrongAnswerReviewQuery(n).isEmpty());
            QVERIFY(statements::resetMarksStatement(n).isEmpty());
            QVERIFY(statements::answerKeyQuery(n).isEmpty());
        }
    }

    void drawnQuestionsFollowTheDrawAndNameBothIds()
    {
        BankFixture bank;
        bank.addQuestions(2, 200, 5);
        // Exam 1 has the same IDs under a different question text, so a join that reached it would
        // show "wrong exam".
        bank.addQuestions(1, 200, 5); // same IDs in another exam must not leak in
        bank.exec(QStringLiteral("UPDATE exam1 SET question = 'wrong exam'"));
        // Slots 1 to 3 draw 203, 200 and 204; the result must keep that order, not the order of
        // the IDs.
        for (auto [slot, id] : {std::pair{1, 203}, {2, 200}, {3, 204}})
            bank.exec(QStringLiteral("INSERT INTO tblRandom (sl_no, ID) VALUES (?, ?)"), {slot, id});
        Database db;
        QVERIFY(db.open());
        QCOMPARE(
            rows(db, statements::drawnQuestionsQuery(2), {"tblRandom.ID", "exam2.ID", "question", "question_type"}),
            QStringList({"203|203|Question 203|single_answer", "200|200|Question 200|single_answer",
                         "204|204|Question 204|single_answer"}));
    }

    void questionKeyIsTheKeyRowOfTheQuestion()
    {
        BankFixture bank;
        // Question 301 has key boxes 2 and 4 and the candidate's mark in box 1, so "0|1|0|1"
        // proves the key table was read.
        bank.addQuestion(3, {301, {}, {2, 4}, {1}});
        bank.addQuestion(3, {302, {}, {3}});
        bank.addQuestion(2, {303, {}, {1}});
        Database db;
        QVERIFY(db.open());
        // the key's marks, not the candidate's
        QCOMPARE(rows(db, statements::questionKeyQuery(3),
                      {"ID", "correctanswer1", "correctanswer2", "correctanswer3", "correctanswer4"}, {301}),
                 QStringList({"301|0|1|0|1"}));
        QCOMPARE(rows(db, statements::questionKeyQuery(3), {"ID"}, {302}), QStringList({"302"}));
        // Question 303 belongs to exam 2, so querying exam 3 for it gives no row.
        QCOMPARE(rows(db, statements::questionKeyQuery(3), {"ID"}, {303}), QStringList()); // another exam's
    }

    void theShownAnswerRowIsReplacedWhole()
    {
        BankFixture bank;
        Database db;
        QVERIFY(db.open());
        // Appending, clearing, then appending again leaves only the last ID in showans.
        QVERIFY(db.exec(statements::appendShownAnswerStatement(), {301}));
        QVERIFY(db.exec(statements::clearShownAnswerStatement()));
        QVERIFY(db.exec(statements::appendShownAnswerStatement(), {302}));
        QCOMPARE(rows(db, QStringLiteral("SELECT id FROM showans"), {"id"}), QStringList({"302"}));
    }

    void wrongAnswersAreRowsWithAnyMarkUnlikeTheKey_data()
    {
        QTest::addColumn<QList<int>>("key");
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<bool>("wrong");
        QTest::newRow("right single") << QList<int>{2} << QList<int>{2} << false;
        QTest::newRow("wrong single") << QList<int>{2} << QList<int>{3} << true;
        QTest::newRow("unanswered") << QList<int>{2} << QList<int>{} << true;
        // Partial and extra marks both count as wrong; only an exact match is right.
        QTest::newRow("one of two") << QList<int>{1, 4} << QList<int>{1} << true;
        QTest::newRow("one too many") << QList<int>{1, 4} << QList<int>{1, 3, 4} << true;
        QTest::newRow("right multiple") << QList<int>{1, 3, 4} << QList<int>{1, 3, 4} << false;
        // An empty key with no marks counts as right, so an unanswered question with no key is not
        // wrong.
        QTest::newRow("empty key, unmarked") << QList<int>{} << QList<int>{} << false;
    }
    void wrongAnswersAreRowsWithAnyMarkUnlikeTheKey()
    {
        QFETCH(QList<int>, key);
        QFETCH(QList<int>, marks);
        QFETCH(bool, wrong);
        BankFixture bank;
        bank.addQuestion(1, {11, {}, key, marks});
        // Question 12 is always right and drawn first, so at most question 11 can appear.
        bank.addQuestion(1, {12, {}, {1}, {1}});
        bank.exec(QStringLiteral("INSERT INTO tblRandom VALUES (1, 12), (2, 11)"));
        Database db;
        QVERIFY(db.open());
        // The count query and the review query must agree on which rows are wrong.
        QCOMPARE(rows(db, statements::wrongAnswersQuery(1), {"ID"}), wrong ? QStringList{"11"} : QStringList{});
        QCOMPARE(rows(db, statements::wrongAnswerReviewQuery(1), {"ID"}), wrong ? QStringList{"11"} : QStringList{});
    }

    // A Null mark counts as not marked on both sides, so it is never silently right.
    void aNullMarkIsNoMark_data()
    {
        // The sheet mark goes into exam1 and the key mark into exam11, both in box 2, where the
        // base question is 0 on both sides.
        QTest::addColumn<QString>("sheetMark");
        QTest::addColumn<QString>("keyMark");
        QTest::addColumn<bool>("wrong");
        QTest::newRow("Null key, marked") << "1"
                                          << "NULL" << true;
        QTest::newRow("key, Null sheet") << "NULL"
                                         << "1" << true;
        QTest::newRow("both Null") << "NULL"
                                   << "NULL" << false;
        QTest::newRow("Null key, unmarked") << "0"
                                            << "NULL" << false;
    }
    void aNullMarkIsNoMark()
    {
        QFETCH(QString, sheetMark);
        QFETCH(QString, keyMark);
        QFETCH(bool, wrong);
        BankFixture bank;
        bank.addQuestion(1, {11, {}, {1}, {1}});
        // Tables as a converted bank may have them: without NOT NULL.
        for (const char *table : {"exam1", "exam11"}) {
            // Copying a table with CREATE TABLE AS drops its column constraints; dropping the
            // original and renaming the copy leaves a table that accepts Null marks.
            bank.exec(QStringLiteral("CREATE TABLE loose AS SELECT * FROM %1").arg(QLatin1String(table)));
            bank.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
            bank.exec(QStringLiteral("ALTER TABLE loose RENAME TO %1").arg(QLatin1String(table)));
        }
        // The value is placed into the SQL text rather than bound, so the word NULL stores a real
        // Null.
        bank.exec(QStringLiteral("UPDATE exam1 SET correctanswer2 = %1").arg(sheetMark));
        bank.exec(QStringLiteral("UPDATE exam11 SET correctanswer2 = %1").arg(keyMark));
        bank.exec(QStringLiteral("INSERT INTO tblRandom VALUES (1, 11)"));
        Database db;
        QVERIFY(db.open());
        QCOMPARE(rows(db, statements::wrongAnswersQuery(1), {"ID"}), wrong ? QStringList{"11"} : QStringList{});
        QCOMPARE(rows(db, statements::wrongAnswerReviewQuery(1), {"ID"}), wrong ? QStringList{"11"} : QStringList{});
    }

    void wrongAnswerReviewShowsKeyAndCandidateMarksApart()
    {
        BankFixture bank;
        // Key boxes 1 and 2 against candidate marks 2 and 3: exam22 must read "1|1|0|0" and exam2
        // "0|1|1|0".
        bank.addQuestion(2, {21, {}, {1, 2}, {2, 3}, QStringLiteral("e21.png"), QStringLiteral("multiple_answer")});
        bank.exec(QStringLiteral("INSERT INTO tblRandom VALUES (1, 21)"));
        Database db;
        QVERIFY(db.open());
        QCOMPARE(rows(db, statements::wrongAnswerReviewQuery(2),
                      {"ID", "exam22.correctanswer1", "exam22.correctanswer2", "exam22.correctanswer3",
                       "exam22.correctanswer4", "exam2.correctanswer1", "exam2.correctanswer2", "exam2.correctanswer3",
                       "exam2.correctanswer4", "diagram1", "explanation"}),
                 QStringList({"21|1|1|0|0|0|1|1|0|e21.png|Explanation of 21"}));
    }

    void onlyTheDrawnQuestionsCountInDrawOrder()
    {
        BankFixture bank;
        for (int id = 1; id <= 5; ++id)
            bank.addQuestion(3, {id, {}, {1}, {}}); // all unanswered, so all wrong if drawn
        bank.exec(QStringLiteral("INSERT INTO tblRandom VALUES (1, 4), (2, 2), (3, 5)"));
        Database db;
        QVERIFY(db.open());
        // Only 4, 2 and 5 are drawn, and they come back in slot order; 1 and 3 are left out.
        QCOMPARE(rows(db, statements::wrongAnswersQuery(3), {"ID"}), QStringList({"4", "2", "5"}));
        QCOMPARE(rows(db, statements::wrongAnswerReviewQuery(3), {"ID"}), QStringList({"4", "2", "5"}));
    }

    void resetClearsEveryMarkOfThatExamOnly()
    {
        BankFixture bank;
        bank.addQuestion(1, {1, {}, {1}, {1, 2, 3, 4}});
        bank.addQuestion(2, {1, {}, {1}, {2}});
        Database db;
        QVERIFY(db.open());
        // Exam 1's sheet had all four boxes marked, so "0000" shows every box was cleared.
        QVERIFY(db.exec(statements::resetMarksStatement(1)));
        QCOMPARE(bank.marks(1, 1), QStringLiteral("0000"));
        // Exam 2's sheet keeps its mark in box 2, so the reset reaches only the exam it names.
        QCOMPARE(bank.marks(2, 1), QStringLiteral("0100"));
        QCOMPARE(bank.value(QStringLiteral("SELECT correctanswer1 FROM exam11")).toInt(), 1); // key untouched
    }

    void clearStatementsEmptyTheirTable()
    {
        BankFixture bank;
        bank.exec(QStringLiteral("INSERT INTO tblRandom VALUES (1, 5), (2, 6)"));
        bank.exec(QStringLiteral("INSERT INTO showans (id) VALUES (5)"));
        Database db;
        QVERIFY(db.open());
        QVERIFY(db.exec(statements::clearDrawStatement()));
        QVERIFY(db.exec(statements::clearShownAnswerStatement()));
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 0);
        QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM showans")).toInt(), 0);
    }

    void answerKeyAndTestInformationReadInStoredOrder()
    {
        BankFixture bank;
        bank.addQuestion(1, {30, {}, {1}});
        bank.addQuestion(1, {10, {}, {2}});
        bank.exec(QStringLiteral("INSERT INTO [Test Information] (test_name) VALUES ('first'), ('second')"));
        Database db;
        QVERIFY(db.open());
        // Question 30 was added before 10, yet the key rows come back 10 first. Question 10's key
        // is box 2, which shows as correctanswer2 = 1.
        QCOMPARE(rows(db, statements::answerKeyQuery(1), {"ID", "correctanswer2"}), QStringList({"10|1", "30|0"}));
        // author_name was never set, so it shows as NULL through the rows helper.
        QCOMPARE(rows(db, statements::testInformationQuery(), {"test_name", "author_name"}),
                 QStringList({"first|NULL", "second|NULL"}));
    }
};

// Only the database is exercised, so no GUI is created.
QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
