/*
 * Checks roomstats::makeReport against figures worked out by hand, and checks that
 * roomreport::render escapes outside text. Each test builds attempts with the attempt helper,
 * which keys answers by question ID 10, 20, 30 and so on. The tests compare the candidate, exam
 * and question rows, and they check that degenerate inputs leave optional figures empty. They also
 * check that each quality flag gives its reason. The last test renders the same report as HTML and
 * as CSV and looks for escaped and quoted text.
 */
#include "RoomReport.h"
#include "RoomStatistics.h"

#include <QTest>

#include <cmath>

using roomstats::Attempt;

namespace {

// An attempt whose questions are 10, 20, 30, ... in order, right where the pattern says 1.
Attempt attempt(const QString &candidate, const QString &pattern, int score, bool passed = false)
{
    // The exam is fixed at 1, so every attempt falls into a single exam row. The answers start
    // empty and are filled from the pattern.
    Attempt made{.candidate = candidate, .exam = 1, .score = score, .passed = passed, .answers = {}};
    for (qsizetype i = 0; i < pattern.size(); ++i)
        made.answers.insert(int(10 * (i + 1)), pattern[i] == QLatin1Char('1'));
    return made;
}

// Four candidates over three shared questions; alice tried again and did worse.
//          q10 q20 q30  right
//   alice   1   1   1     3
//   bob     1   1   0     2
//   carol   1   0   0     1
//   dave    0   0   0     0
QList<Attempt> smallClass()
{
    // The attempts are listed in order. alice's 1000 comes before her 500, which lets the test
    // tell first, best and last apart.
    return {attempt("alice", "111", 1000, true), attempt("alice", "010", 500), attempt("bob", "110", 667, true),
            attempt("carol", "100", 333), attempt("dave", "000", 0)};
}

// A linear search by ID that returns nullptr when no row matches. The pointer points into report,
// so it is valid only while that report lives. Callers dereference it unchecked.
const roomstats::QuestionRow *question(const roomstats::Report &report, int id)
{
    for (const roomstats::QuestionRow &row : report.questions)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace

// The report's arithmetic against figures worked out by hand.
class TestRoomStatistics : public QObject
{
    Q_OBJECT

private slots:
    void figuresMatchTheHandComputedOnes()
    {
        const roomstats::Report report = roomstats::makeReport(smallClass(), false);
        QCOMPARE(report.candidates.size(), 4);
        const roomstats::CandidateRow &alice = report.candidates.first();
        QCOMPARE(alice.candidate, QStringLiteral("alice"));
        QCOMPARE(alice.attempts, 2);
        QCOMPARE(alice.first, 1000);
        QCOMPARE(alice.best, 1000);
        QCOMPARE(alice.last, 500);
        QVERIFY(!alice.lastPassed);

        QCOMPARE(report.exams.size(), 1);
        const roomstats::ExamRow &exam = report.exams.first();
        QCOMPARE(exam.attempts, 4); // first attempts only
        // The mean is (1000 + 667 + 333 + 0) / 4 = 500. The median averages the middle pair: (667
        // + 333) / 2 = 500.
        QCOMPARE(exam.mean, 500.0);
        QCOMPARE(exam.median, 500.0);
        // sqrt((500² + 167² + 167² + 500²) / 3)
        QVERIFY(std::abs(*exam.deviation - 430.42) < 0.01);
        // Two of the four first attempts passed: alice's first and bob's.
        QCOMPARE(exam.passRate, 0.5);
        QCOMPARE(exam.sharedQuestions, 3);
        // item variances 3/16 + 1/4 + 3/16 = 5/8, total variance 5/4: 3/2 × (1 - 1/2)
        QCOMPARE(*exam.alpha, 0.75);

        // q10 right 1,1,1,0 against the rest 2,1,0,0: 0.75 / sqrt(0.75 × 2.75)
        QCOMPARE(question(report, 10)->facility, 0.75);
        QVERIFY(std::abs(*question(report, 10)->discrimination - 0.5222) < 1e-4);
        // q20 right 1,1,0,0 against the rest 2,1,1,0: 1 / sqrt(1 × 2)
        QVERIFY(std::abs(*question(report, 20)->discrimination - std::sqrt(0.5)) < 1e-9);
        // q30 is right 1,0,0,0 against the rest 2,2,1,0. That gives the same 0.75 / sqrt(0.75 ×
        // 2.75) as q10.
        QVERIFY(std::abs(*question(report, 30)->discrimination - 0.5222) < 1e-4);
        // Only four first attempts exist, under the five this flag needs.
        QCOMPARE(question(report, 30)->flag, QStringLiteral("too few attempts (under 5)"));

        const roomstats::Report all = roomstats::makeReport(smallClass(), true);
        // alice's second attempt now counts. q20 is right in "111", "010" and "110", which makes 3
        // of 5.
        QCOMPARE(all.exams.first().attempts, 5);
        QCOMPARE(question(all, 20)->drawn, 5);
        QCOMPARE(question(all, 20)->right, 3);
    }

    // A figure with nothing to compute it from stays empty (NaN here) instead of dividing by zero.
    void figuresWithoutSpreadAreEmpty_data()
    {
        QTest::addColumn<QList<Attempt>>("attempts");
        QTest::addColumn<double>("deviation");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("discrimination"); // of question 10
        // NaN in a double column stands for an optional that must have no value.
        const double none = std::nan("");
        // All three score 500, so the deviation is 0 and present. The total variance is zero, so
        // alpha is empty. Everyone gets q10 right, so its discrimination has no spread.
        QTest::newRow("no variance") << QList<Attempt>{attempt("a", "10", 500), attempt("b", "10", 500),
                                                       attempt("c", "10", 500)}
                                     << 0.0 << none << none;
        // With a single candidate the n − 1 divisor is zero, so no figure is given.
        QTest::newRow("one candidate") << QList<Attempt>{attempt("a", "110", 667)} << none << none << none;
        // For scores 1000 and 0: sqrt((500² + 500²) / 1) ≈ 707.1. With one question there is no
        // alpha, and the rest score is 0 for both candidates, so there is no discrimination.
        QTest::newRow("one question") << QList<Attempt>{attempt("a", "1", 1000), attempt("b", "0", 0)} << 707.1 << none
                                      << none;
    }

    void figuresWithoutSpreadAreEmpty()
    {
        QFETCH(QList<Attempt>, attempts);
        QFETCH(double, deviation);
        QFETCH(double, alpha);
        QFETCH(double, discrimination);
        const roomstats::Report report = roomstats::makeReport(attempts, false);
        const auto same = [](const std::optional<double> &value, double expected) {
            // An expected NaN requires an empty optional. Otherwise the value must be present and
            // within 0.1.
            return std::isnan(expected) ? !value.has_value() : value && std::abs(*value - expected) < 0.1;
        };
        QVERIFY(same(report.exams.first().deviation, deviation));
        QVERIFY(same(report.exams.first().alpha, alpha));
        QVERIFY(same(question(report, 10)->discrimination, discrimination));
    }

    // Five candidates: q10 everyone gets, q20 no one, q50 the weaker get, q30 says nothing of strength.
    void flagsGiveTheirReason()
    {
        // The totals are 3,3,3,2,2. The rest score for q30 is 2 for all five candidates, while q50
        // (0,0,1,1,1) runs against rests of 3,3,2,1,1. Five candidates avoid the too-few flag.
        const QList<Attempt> attempts{attempt("p", "10110", 0), attempt("q", "10110", 0), attempt("r", "10101", 0),
                                      attempt("s", "10001", 0), attempt("t", "10001", 0)};
        const roomstats::Report report = roomstats::makeReport(attempts, false);
        QCOMPARE(question(report, 10)->flag, QStringLiteral("too easy (facility above 95 %)"));
        QCOMPARE(question(report, 20)->flag, QStringLiteral("too hard (facility below 20 %)"));
        QVERIFY(!question(report, 30)->discrimination);
        // A question with no discrimination figure gets no flag.
        QCOMPARE(question(report, 30)->flag, QString());
        QCOMPARE(question(report, 50)->flag, QStringLiteral("the weaker do better (discrimination below 0)"));
    }

    // Candidate names come from outside: the page shows them as text, and runs nothing.
    void serverTextIsEscaped()
    {
        // The name holds markup, an ampersand, quotes and a comma, so it exercises both HTML
        // escaping and CSV quoting.
        const QList<Attempt> attempts{attempt("<script>alert(1)</script> & \"Co\", Ltd", "1", 1000)};
        const roomstats::Report report = roomstats::makeReport(attempts, false);
        const QString html = roomreport::render(report, QStringLiteral("<b>room</b>"), false, QStringLiteral("html"));
        QVERIFY(!html.contains(QStringLiteral("<script")));
        QVERIFY(!html.contains(QStringLiteral("<b>")));
        QVERIFY(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Co&quot;, Ltd")));
        // The page keeps its own markup; only the inserted text is escaped.
        QVERIFY(html.contains(QStringLiteral("<svg")));
        const QString csv = roomreport::render(report, QStringLiteral("room"), false, QStringLiteral("csv"));
        // In CSV the field is wrapped in quotes and its inner quotes are doubled. The other fields
        // follow from the candidate row.
        QVERIFY2(
            csv.contains(QStringLiteral("\"<script>alert(1)</script> & \"\"Co\"\", Ltd\",1,1,1000,1000,1000,fail")),
            qPrintable(csv));
    }
};

QTEST_GUILESS_MAIN(TestRoomStatistics)
#include "tst_roomstatistics.moc"
