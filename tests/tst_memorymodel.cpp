// The study schedule's memory model against values worked by hand from the
// model's published formulas and default parameters.
#include "core/exam/MemoryModel.h"

#include <QTest>

using memory::Rating;

// Every test reviews from one fixed start moment, so each expected due is an exact date-time
// rather than a range.
class TestMemoryModel : public QObject
{
    Q_OBJECT

    const QDateTime start{QDate(2026, 3, 2), QTime(9, 0)};

private slots:
    void firstAnswerSetsTheInitialState_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<int>("dueInDays");
        // Good: S = w2, D = w4 - e^(2 w5) + 1; due when recall falls to 90 %, i.e. after S days.
        QTest::newRow("right (Good)") << true << 2.3065 << 2.118104 << 2;
        // Again: S = w0, D = w4; at least a day.
        QTest::newRow("wrong (Again)") << false << 0.212 << 6.4133 << 1;
    }
    void firstAnswerSetsTheInitialState()
    {
        QFETCH(bool, right);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        QFETCH(int, dueInDays);
        // std::nullopt as the prior state means a first answer; ratingOf turns right into Good and
        // wrong into Again, as the row labels show.
        const memory::State s = memory::review(std::nullopt, memory::ratingOf(right), start);
        QVERIFY(qAbs(s.stability - stability) < 1e-6);
        QVERIFY(qAbs(s.difficulty - difficulty) < 1e-6);
        QCOMPARE(s.lastReview, start);
        // Due comes a whole number of days after the review. Good's stability of 2.3065 gives 2
        // days, and Again's 0.212 gives 1, the one-day minimum.
        QCOMPARE(s.due, start.addDays(dueInDays));
    }

    void laterAnswersFollowTheForgettingCurve_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<int>("dueInDays");
        // Two days after a first Good, R = (1 + F * 2 / 2.3065)^-w20 = 0.909493.
        QTest::newRow("right again") << true << 10.964332 << 2.111214 << 11;
        QTest::newRow("then wrong") << false << 0.607580 << 7.394503 << 1;
    }
    void laterAnswersFollowTheForgettingCurve()
    {
        QFETCH(bool, right);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        QFETCH(int, dueInDays);
        // Both rows build on the same first Good and answer exactly two days later, at the recall
        // value checked next.
        const memory::State first = memory::review(std::nullopt, Rating::Good, start);
        const QDateTime later = start.addDays(2);
        QVERIFY(qAbs(memory::retrievability(first, later) - 0.909493) < 1e-6);
        const memory::State s = memory::review(first, memory::ratingOf(right), later);
        QVERIFY(qAbs(s.stability - stability) < 1e-5);
        QVERIFY(qAbs(s.difficulty - difficulty) < 1e-5);
        QCOMPARE(s.due, later.addDays(dueInDays));
    }

    void aSecondAnswerOnTheSameDayUsesTheShortTermRule()
    {
        const memory::State wrong = memory::review(std::nullopt, Rating::Again, start);
        // One hour after a wrong first answer is still the same day, so the short-term rule
        // applies. It raises stability from 0.212 to 0.246689 and lowers difficulty slightly, from
        // 6.4133 to 6.402115.
        const memory::State s = memory::review(wrong, Rating::Good, start.addSecs(3600));
        // S * max(e^(w17 (0 + w18)) * S^-w19, 1)
        QVERIFY(qAbs(s.stability - 0.246689) < 1e-6);
        QVERIFY(qAbs(s.difficulty - 6.402115) < 1e-6);
    }

    void recallIsNinetyPercentAfterStabilityDays()
    {
        // The fields, in order: stability, difficulty, last review, and an empty due.
        memory::State s{10.0, 5.0, start, {}};
        QVERIFY(qAbs(memory::retrievability(s, start.addDays(10)) - 0.9) < 1e-9);
        // With no time elapsed, recall is exactly 1.
        QCOMPARE(memory::retrievability(s, start), 1.0);
        QCOMPARE(memory::intervalDays(10.0, 0.9), 10);
        QCOMPARE(memory::intervalDays(10.0, 0.8), 33); // a lower retention waits longer
        // Intervals are clamped: a tiny stability still waits 1 day, and a huge one waits at most
        // 36500 days.
        QCOMPARE(memory::intervalDays(0.01), 1);
        QCOMPARE(memory::intervalDays(1e9), 36500);
    }

    void aDamagedStoredStateCountsAsNeverAnswered_data()
    {
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<bool>("dated");
        // Each row breaks one rule that usable checks. Stability must be a positive number,
        // difficulty must be in range (42 is not), and the last review must be a valid date-time.
        QTest::newRow("zero stability") << 0.0 << 5.0 << true;
        QTest::newRow("negative stability") << -3.0 << 5.0 << true;
        QTest::newRow("not a number") << std::nan("") << 5.0 << true;
        QTest::newRow("difficulty out of range") << 4.0 << 42.0 << true;
        QTest::newRow("no date") << 4.0 << 5.0 << false;
    }
    void aDamagedStoredStateCountsAsNeverAnswered()
    {
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        QFETCH(bool, dated);
        const memory::State damaged{stability, difficulty, dated ? start : QDateTime(), {}};
        QVERIFY(!memory::usable(damaged));
        QCOMPARE(memory::retrievability(damaged, start.addDays(3)), 0.0);
        const QDateTime later = start.addDays(3);
        // A damaged state is answered as if it were a first answer, so Good gives exactly the
        // first-answer stability of 2.3065 and a due two days later.
        const memory::State s = memory::review(damaged, Rating::Good, later);
        QCOMPARE(s.stability, 2.3065);
        QCOMPARE(s.due, later.addDays(2));
    }
};

QTEST_GUILESS_MAIN(TestMemoryModel)
#include "tst_memorymodel.moc"
