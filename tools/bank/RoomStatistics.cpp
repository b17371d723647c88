/*
 * Computes the teacher's report from a room's attempts. Candidate rows come from every attempt
 * given. counted keeps either all attempts or each candidate's first at each exam, and these are
 * grouped by exam. Each group yields one exam row (mean, median, sample deviation, pass rate and
 * Cronbach's alpha over the questions every attempt shared) and one row per question drawn
 * (facility, discrimination and flag). A figure that can't be computed is std::nullopt, and the
 * report code prints it as an empty field.
 */
#include "RoomStatistics.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace roomstats {

namespace {

// Keeps the first attempt of each candidate at each exam in the order given. For Ann at exam 1,
// Ann at exam 1 again and Ann at exam 2, it keeps the first and the third.
QList<Attempt> counted(const QList<Attempt> &attempts, bool allAttempts)
{
    if (allAttempts)
        return attempts;
    QList<Attempt> firsts;
    QSet<QPair<QString, int>> seen;
    for (const Attempt &attempt : attempts) {
        if (seen.contains({attempt.candidate, attempt.exam}))
            continue;
        seen.insert({attempt.candidate, attempt.exam});
        firsts.append(attempt);
    }
    return firsts;
}

double mean(const QList<double> &values)
{
    // An empty list gives 0 instead of dividing by zero.
    return values.isEmpty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// The sum of squared distances from the mean.
double squares(const QList<double> &values)
{
    const double centre = mean(values);
    double sum = 0;
    for (double value : values)
        sum += (value - centre) * (value - centre);
    return sum;
}

// Rounding leaves a constant series a hair of spread; below this it has none.
constexpr double kNoSpread = 1e-12;

// Pearson correlation: the sum of cross products over the square root of both sums of squares. It
// is nullopt with fewer than two points, or when either series has no spread, such as a question
// everyone got right. x and y are read pairwise by index, so they must be the same length.
std::optional<double> correlation(const QList<double> &x, const QList<double> &y)
{
    const double xx = squares(x);
    const double yy = squares(y);
    if (x.size() < 2 || xx < kNoSpread || yy < kNoSpread)
        return std::nullopt;
    const double mx = mean(x);
    const double my = mean(y);
    double xy = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        xy += (x[i] - mx) * (y[i] - my);
    return xy / std::sqrt(xx * yy);
}

// Sorts its own copy. An even count averages the middle two, so 3, 1, 4, 2 sorts to 1, 2, 3, 4 and
// gives 2.5.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

std::optional<double> sampleDeviation(const QList<double> &values)
{
    if (values.size() < 2)
        return std::nullopt;
    // Divides by n - 1. Scores of 400 and 600 give squares of 20000, divided by 1, so about 141.4.
    return std::sqrt(squares(values) / double(values.size() - 1));
}

// items holds one row per attempt and one 0 or 1 column per question, and each row must be the
// same length. Alpha is k/(k-1) times (1 minus the item variances' sum over the totals' variance).
// For example, k 3, an item sum of 1.2 and a total of 3.0 give 1.5*0.6 = 0.9. It is nullopt with
// fewer than two attempts or questions, or when every total is equal.
std::optional<double> cronbachAlpha(const QList<QList<double>> &items)
{
    const qsizetype k = items.isEmpty() ? 0 : items.first().size();
    if (items.size() < 2 || k < 2)
        return std::nullopt;
    QList<double> totals;
    for (const QList<double> &attempt : items)
        totals.append(std::accumulate(attempt.begin(), attempt.end(), 0.0));
    const double total = squares(totals);
    if (total < kNoSpread)
        return std::nullopt;
    double itemSum = 0;
    for (qsizetype item = 0; item < k; ++item) {
        QList<double> column;
        for (const QList<double> &attempt : items)
            column.append(attempt[item]);
        itemSum += squares(column);
    }
    // Both variances over the same n, so n cancels out.
    return double(k) / double(k - 1) * (1 - itemSum / total);
}

QList<CandidateRow> candidateRows(const QList<Attempt> &attempts)
{
    // Rows are keyed by candidate and exam, so they come out sorted by candidate, then exam.
    // Scores of 400, 700 and 600 give first 400, best 700, last 600 and attempts 3.
    QMap<QPair<QString, int>, CandidateRow> rows;
    for (const Attempt &attempt : attempts) {
        CandidateRow &row = rows[{attempt.candidate, attempt.exam}];
        if (row.attempts == 0) {
            row.candidate = attempt.candidate;
            row.exam = attempt.exam;
            row.first = attempt.score;
            row.best = attempt.score;
        }
        ++row.attempts;
        row.best = std::max(row.best, attempt.score);
        row.last = attempt.score;
        row.lastPassed = attempt.passed;
    }
    return rows.values();
}

ExamRow examRow(int exam, const QList<Attempt> &attempts)
{
    ExamRow row;
    row.exam = exam;
    row.attempts = int(attempts.size());
    QList<double> scores;
    int passed = 0;
    for (const Attempt &attempt : attempts) {
        scores.append(attempt.score);
        passed += attempt.passed ? 1 : 0;
    }
    row.mean = mean(scores);
    row.median = median(scores);
    row.deviation = sampleDeviation(scores);
    row.passRate = attempts.isEmpty() ? 0 : double(passed) / double(attempts.size());
    QSet<int> shared;
    for (qsizetype i = 0; i < attempts.size(); ++i) {
        const QList<int> ids = attempts[i].answers.keys();
        const QSet<int> given(ids.begin(), ids.end());
        // The first attempt seeds the set, and each later one narrows it. Alpha is computed only
        // on these shared questions, so the matrix is rectangular.
        shared = i == 0 ? given : shared.intersect(given);
    }
    QList<int> items(shared.begin(), shared.end());
    std::sort(items.begin(), items.end());
    row.sharedQuestions = int(items.size());
    QList<QList<double>> matrix;
    for (const Attempt &attempt : attempts) {
        QList<double> scored;
        for (int id : std::as_const(items))
            scored.append(attempt.answers.value(id) ? 1 : 0);
        matrix.append(scored);
    }
    row.alpha = cronbachAlpha(matrix);
    return row;
}

QString flagOf(const QuestionRow &row)
{
    // Too few draws is the only flag such a question gets, since its figures are not judged.
    if (row.drawn < kFewAttempts)
        return QStringLiteral("too few attempts (under %1)").arg(kFewAttempts);
    QStringList reasons;
    if (row.facility > kTooEasy)
        reasons.append(QStringLiteral("too easy (facility above %1)").arg(percentText(kTooEasy)));
    if (row.facility < kTooHard)
        reasons.append(QStringLiteral("too hard (facility below %1)").arg(percentText(kTooHard)));
    if (row.discrimination && *row.discrimination < 0)
        reasons.append(QStringLiteral("the weaker do better (discrimination below 0)"));
    return reasons.join(QStringLiteral("; "));
}

QList<QuestionRow> questionRows(int exam, const QList<Attempt> &attempts)
{
    // Per question: its right/wrong and the rest of the attempt's right answers, attempt by attempt.
    QMap<int, QPair<QList<double>, QList<double>>> series;
    for (const Attempt &attempt : attempts) {
        // rest is the attempt's right answers minus this question's own. In an attempt with 7
        // right, a question answered right adds 1 and 6, and one answered wrong adds 0 and 7. Each
        // series entry is created by a draw, so drawn is never 0 when facility divides by it.
        const int right = int(std::count(attempt.answers.begin(), attempt.answers.end(), true));
        for (auto answer = attempt.answers.begin(); answer != attempt.answers.end(); ++answer) {
            auto &[item, rest] = series[answer.key()];
            item.append(answer.value() ? 1 : 0);
            rest.append(right - (answer.value() ? 1 : 0));
        }
    }
    QList<QuestionRow> rows;
    for (auto question = series.begin(); question != series.end(); ++question) {
        const auto &[item, rest] = question.value();
        QuestionRow row;
        row.exam = exam;
        row.id = question.key();
        row.drawn = int(item.size());
        row.right = int(std::count(item.begin(), item.end(), 1.0));
        row.facility = double(row.right) / double(row.drawn);
        row.discrimination = correlation(item, rest);
        row.flag = flagOf(row);
        rows.append(row);
    }
    return rows;
}

} // namespace

QString percentText(double share)
{
    // qRound gives a whole percent, so 0.95 prints as 95 %.
    return QStringLiteral("%1 %").arg(qRound(share * 100));
}

Report makeReport(const QList<Attempt> &attempts, bool allAttempts)
{
    Report report;
    // Candidate rows use every attempt, while exams, questions and scores use only the counted
    // ones. The grouping map puts exams in ascending order and each exam's questions in ascending
    // ID.
    report.candidates = candidateRows(attempts);
    QMap<int, QList<Attempt>> byExam;
    for (const Attempt &attempt : counted(attempts, allAttempts)) {
        byExam[attempt.exam].append(attempt);
        report.scores.append(attempt.score);
    }
    for (auto exam = byExam.begin(); exam != byExam.end(); ++exam) {
        report.exams.append(examRow(exam.key(), exam.value()));
        report.questions += questionRows(exam.key(), exam.value());
    }
    return report;
}

} // namespace roomstats
