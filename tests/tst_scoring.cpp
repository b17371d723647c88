// The score and verdict of an exam of 60 questions, from its count of wrong answers.
#include "core/exam/ExamRules.h"
#include "core/exam/Scoring.h"

#include <QTest>

// Each row of the table below is one count of wrong answers, checked three ways: the score text,
// the pass flag, and the verdict wording for exams 1 to 3.
class TestScoring : public QObject
{
    Q_OBJECT

private slots:
    // The scores fall in steps of 1000/60 and are cut down, not rounded: 1 wrong gives 59/60 ×
    // 1000 = 983.3, which shows as 983, and 2 wrong gives 966.7, which shows as 966. The rows put
    // the pass line between 700 (18 wrong, passes) and 683 (19 wrong, fails).
    void scoreAndVerdictFollowTheWrongAnswers_data()
    {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("scoreText");
        QTest::addColumn<bool>("pass");
        QTest::newRow("0") << 0 << "1000/1000" << true;
        QTest::newRow("1") << 1 << "983/1000" << true;
        QTest::newRow("2") << 2 << "966/1000" << true;
        QTest::newRow("3") << 3 << "950/1000" << true;
        QTest::newRow("10") << 10 << "833/1000" << true;
        QTest::newRow("17") << 17 << "716/1000" << true;
        QTest::newRow("18, exactly the pass mark") << 18 << "700/1000" << true;
        QTest::newRow("19") << 19 << "683/1000" << false;
        QTest::newRow("30") << 30 << "500/1000" << false;
        QTest::newRow("59") << 59 << "16/1000" << false;
        QTest::newRow("60") << 60 << "0/1000" << false;
    }
    void scoreAndVerdictFollowTheWrongAnswers()
    {
        QFETCH(int, wrong);
        QFETCH(QString, scoreText);
        QFETCH(bool, pass);
        // One score feeds both the text check and the pass check, so the two always judge the same
        // number.
        const int score = scoring::score(wrong, kExamQuestions);
        QCOMPARE(scoring::pointsText(score), scoreText);
        QCOMPARE(scoring::passed(score, kPassScore), pass);
        const QString fail = QStringLiteral("Please try again!");
        // Exams 1 and 2 share the fail wording; only exam 3 adds "Sorry, ", so it is checked on
        // its own below.
        for (int exam : {1, 2})
            QCOMPARE(scoring::verdictText(scoring::passed(score, kPassScore), exam),
                     pass ? QStringLiteral("Congratulations!") : fail);
        QCOMPARE(scoring::verdictText(scoring::passed(score, kPassScore), 3),
                 pass ? QStringLiteral("Congratulations!") : QStringLiteral("Sorry, Please try again!"));

        // The result the score sheet shows puts the same rules together.
        const scoring::ExamResult result = scoring::judge(wrong, 3);
        // judge is given exam 3, so its verdict must match the exam 3 wording checked above.
        QCOMPARE(result.wrongAnswers, wrong);
        QCOMPARE(scoring::pointsText(result.score), scoreText);
        QCOMPARE(result.passed, pass);
        QCOMPARE(result.verdict, scoring::verdictText(pass, 3));
    }

    void scoreStaysOnTheScale()
    {
        // Both ends are clamped: -1 wrong would give 61/60 × 1000 = 1016 but stays at 1000, and 61
        // wrong stays at 0.
        QCOMPARE(scoring::score(0, 0), 0);   // no questions: nothing to divide by
        QCOMPARE(scoring::score(61, 60), 0); // never below nothing
        QCOMPARE(scoring::score(-1, 60), 1000);
    }

    // A scripted exam of 18 questions, 17 with objectives: each objective's
    // questions and right answers, its share right, the weakest first
    // (equal scores: the larger first, then by name); no objectives, no rows.
    void objectivesAreScoredWeakestFirst()
    {
        // Question 12 has no objective and 40 is never asked; neither may yield a row or change a
        // share.
        QHash<qint64, QString> objectiveOf;
        const auto name = [&](const QString &objective, qint64 first, qint64 last) {
            for (qint64 id = first; id <= last; ++id)
                objectiveOf.insert(id, objective);
        };
        name(QStringLiteral("1.1 Basics"), 1, 5);
        name(QStringLiteral("2.3 Routing"), 6, 9);
        name(QStringLiteral("3 Security"), 10, 11);
        name(QStringLiteral("2.1 Addressing"), 13, 16);
        name(QStringLiteral("4 Never asked"), 40, 40);
        name(QStringLiteral("0 Small"), 17, 18);
        QList<qint64> asked;
        // The IDs are asked in reverse, so the expected order cannot come from the order of
        // asking.
        for (qint64 id = 18; id >= 1; --id)
            asked.append(id);
        const QSet<qint64> wrong{1, 2, 6, 10, 12, 14, 17};

        using scoring::ObjectiveScore;
        // Shares traced: Basics 1–5 with 1 and 2 wrong gives 3 of 5 = 600; Routing 6–9 with 6
        // wrong gives 750; Security 10–11 with 10 wrong gives 500; Addressing 13–16 with 14 wrong
        // gives 750; Small 17–18 with 17 wrong gives 500. The ties of equal size are ordered by
        // name.
        const QList<ObjectiveScore> expected{
            {QStringLiteral("0 Small"), 2, 1, 500},     {QStringLiteral("3 Security"), 2, 1, 500},
            {QStringLiteral("1.1 Basics"), 5, 3, 600},  {QStringLiteral("2.1 Addressing"), 4, 3, 750},
            {QStringLiteral("2.3 Routing"), 4, 3, 750},
        };
        QCOMPARE(scoring::byObjective(asked, wrong, objectiveOf), expected);
        // With no objective map there are no rows, even though answers are wrong.
        QCOMPARE(scoring::byObjective(asked, wrong, {}), QList<ObjectiveScore>());
    }
};

// There is no application object, since only free functions are exercised.
QTEST_APPLESS_MAIN(TestScoring)
#include "tst_scoring.moc"
