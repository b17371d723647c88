// Each exam's objectives over a candidate's attempts, from the right and
// wrong stored in the history: the latest and the average share right,
// weakest first.
#include "core/db/Database.h"
#include "core/exam/History.h"
#include "support/BankFixture.h"

#include <QTest>

namespace {

// Flattens every exam's objectives into one row each, as exam, objective name, latest, average and
// attempt count. The rows keep the order objectiveTrends returns, so a QCOMPARE on them checks the
// weakest-first sorting as well as the numbers.
QStringList texts(const QList<ExamObjectiveTrends> &trends)
{
    QStringList rows;
    for (const ExamObjectiveTrends &exam : trends) {
        for (const ObjectiveTrend &trend : exam.objectives)
            rows.append(QStringLiteral("%1 %2: %3 latest, %4 average of %5")
                            .arg(exam.exam)
                            .arg(trend.objective)
                            .arg(trend.latest)
                            .arg(trend.average)
                            .arg(trend.attempts));
    }
    return rows;
}

} // namespace

class TestObjectiveTrends : public QObject
{
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<Database> m_db;
    // Each record() call takes the next day, so a later call always stores a newer attempt. init()
    // sets it back to 1 for every test.
    int m_day = 1;

    // An attempt on the next day, asked the questions 1..asked of the exam.
    void record(const QString &candidate, int exam, int asked, const QSet<qint64> &wrong, bool study = false)
    {
        Attempt attempt;
        attempt.exam = exam;
        attempt.candidate = candidate;
        attempt.questions = asked;
        // The wrong count is the size of a set, so a repeated ID cannot count twice.
        attempt.wrong = int(wrong.size());
        // Started and ended are the same moment, and the post-increment gives the first attempt
        // day 1. Only the order of the attempts matters to the trends.
        attempt.started = attempt.ended = QDateTime(QDate(2026, 3, m_day++), QTime(9, 0));
        attempt.options.studyMode = study;
        QList<qint64> questions;
        // The asked questions are always IDs 1 to asked, so any wrong ID is expected to fall
        // inside that range.
        for (qint64 id = 1; id <= asked; ++id)
            questions.append(id);
        // On failure, QVERIFY2 returns from this helper only. The failure is still recorded
        // against the running test.
        const Result<void> stored = history::recordAttempt(*m_db, attempt, questions, wrong);
        QVERIFY2(stored, qPrintable(stored.error()));
    }
    QStringList trendsOf(const QString &candidate)
    {
        // All stored attempts are read, and objectiveTrends does the filtering by candidate. An
        // error becomes a single row, so the failing QCOMPARE prints its text.
        const Result<QList<Attempt>> attempts = history::readAttempts(*m_db);
        if (!attempts)
            return {attempts.error()};
        // trendsOf returns the error text as a one-row list instead of failing here, so a
        // comparison against the expected rows reports it.
        const Result<QList<ExamObjectiveTrends>> trends = history::objectiveTrends(*m_db, *attempts, candidate);
        return trends ? texts(*trends) : QStringList{trends.error()};
    }

private slots:
    void init()
    {
        m_bank = std::make_unique<BankFixture>();
        // Both exams get questions 1 to 12, but only exam 1 is given objectives below.
        m_bank->addQuestions(1, 1, 12);
        m_bank->addQuestions(2, 1, 12);
        m_db = std::make_unique<Database>();
        QVERIFY(m_db->open()); // adds the program's tables
        m_day = 1;
        // Exam 1: 1..4 Basics, 5..8 Routing, 9..10 Security, 11..12 none; exam 2 has none.
        const QString add = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n "
                                           "WHERE i < ?) INSERT INTO question_objectives SELECT 1, i, ? FROM n");
        // The recursive CTE counts from the first bound to the second and inserts (1, i,
        // objective) for each i. For example, 1 and 4 give IDs 1, 2, 3 and 4 under "1 Basics".
        m_bank->exec(add, {1, 4, QStringLiteral("1 Basics")});
        m_bank->exec(add, {5, 8, QStringLiteral("2 Routing")});
        m_bank->exec(add, {9, 10, QStringLiteral("3 Security")});
    }
    void cleanup()
    {
        m_db.reset();
        m_bank.reset();
    }

    // The latest is the newest attempt that asked the objective; practice,
    // other candidates and exams without objectives count for nothing.
    void eachObjectiveHasItsLatestAndAverageWeakestFirst()
    {
        // Worked example: Basics (IDs 1 to 4) has 1 and 2 wrong, so 2 of 4 right is 500. Routing
        // has only 5 wrong, so 750. Security has 9 wrong of 9 and 10, so 500. ID 11 has no
        // objective and counts for nothing.
        record(QStringLiteral("Ada"), 1, 12, {1, 2, 5, 9, 11}); // Basics 500, Routing 750, Security 500
        record(QStringLiteral("Bo"), 1, 12, {1, 2, 3, 4});
        // Exam 2 has no objectives, so this attempt adds no rows.
        record(QStringLiteral("Ada"), 2, 12, {1});
        // Only IDs 1 to 6 are asked. Basics is all right (1000) and Routing's 5 and 6 are both
        // wrong (0). Security is not asked, so its latest stays 500 from the first attempt.
        // Routing's average is the mean of the per-attempt shares, (750 + 0) / 2 = 375, not the
        // pooled 3 of 6.
        record(QStringLiteral("Ada"), 1, 6, {5, 6});                   // Basics 1000, Routing 0
        // This is a study-mode attempt. If it counted, Basics' latest would drop to 0.
        record(QStringLiteral("Ada"), 1, 8, {1, 2, 3, 4, 5, 6}, true); // study mode: practice
        QCOMPARE(trendsOf(QStringLiteral("Ada")),
                 (QStringList{"1 2 Routing: 0 latest, 375 average of 2", "1 3 Security: 500 latest, 500 average of 1",
                              "1 1 Basics: 1000 latest, 750 average of 2"}));
        QCOMPARE(trendsOf(QStringLiteral("Bo")),
                 (QStringList{"1 1 Basics: 0 latest, 0 average of 1", "1 2 Routing: 1000 latest, 1000 average of 1",
                              "1 3 Security: 1000 latest, 1000 average of 1"}));
        // A candidate with no attempts gets an empty list, not an error.
        QCOMPARE(trendsOf(QStringLiteral("Cy")), QStringList());
    }

    void withoutObjectivesThereAreNoTrends()
    {
        // With every objective row removed, a recorded attempt still yields no trends.
        m_bank->exec(QStringLiteral("DELETE FROM question_objectives"));
        record(QStringLiteral("Ada"), 1, 12, {1});
        QCOMPARE(trendsOf(QStringLiteral("Ada")), QStringList());
    }
};

QTEST_MAIN(TestObjectiveTrends)
#include "tst_objectivetrends.moc"
