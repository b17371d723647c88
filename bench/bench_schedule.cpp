// Times the study schedule on a bank of 100,000 questions (by default) in
// exam 1, each scheduled for one candidate with due dates spread over two
// months around now: updating the schedule for the 60 answers of an
// attempt, the due count of the exam, and its 60 most overdue questions.
// Prints medians and the slowest.
//   build/dev/bench/bench_schedule [QUESTIONS] [RUNS]
#include "BenchSupport.h"
#include "core/db/Database.h"
#include "core/exam/History.h"
#include "core/exam/StudySchedule.h"
#include "core/platform/Clock.h"
#include "support/BankFixture.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Every question of exam 1 scheduled for Ada: due from 30 days ago to 29
// days ahead, answered last 10 days before it was due.
void scheduleEveryQuestion(BankFixture &bank, int questions, const QDateTime &now)
{
    bank.exec(QStringLiteral("BEGIN"));
    bank.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                       " INSERT INTO study_schedule (candidate, exam, ID, stability, difficulty, last_review, due)"
                       " SELECT 'Ada', 1, i, 10.0, 5.0,"
                       " strftime('%Y-%m-%dT%H:%M:%S', ?, ((i * 7919) % 60 - 40) || ' days'),"
                       " strftime('%Y-%m-%dT%H:%M:%S', ?, ((i * 7919) % 60 - 30) || ' days') FROM n")
            .arg(questions),
        {history::storedDateTime(now), history::storedDateTime(now)});
    bank.exec(QStringLiteral("COMMIT"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication qtApp(argc, argv); // no window: the schedule is the core's alone
    const QStringList arguments = qtApp.arguments();
    const int questions = arguments.size() > 1 ? arguments[1].toInt() : 100000;
    const int runs = arguments.size() > 2 ? arguments[2].toInt() : 31;
    const QString ada = QStringLiteral("Ada");
    const QDateTime now = SystemClock().now();

    BankFixture bank;
    bench::makeQuestions(bank.bankPath(), 1, {.count = questions});
    Database db;
    if (const Result<void> opened = db.open(); !opened)
        qFatal("the bank does not open: %s", qPrintable(opened.error()));
    scheduleEveryQuestion(bank, questions, now);
    const Result<int> dueNow = study::dueCount(db, ada, 1, now);
    if (!dueNow)
        qFatal("the due count failed: %s", qPrintable(dueNow.error()));
    std::printf("%d questions scheduled, %d due now\n", questions, *dueNow);

    bench::Series update{"update the schedule for 60 answers", 0, {}};
    bench::Series count{"due count of the exam", 0, {}};
    bench::Series due{"the 60 most overdue questions", 0, {}};
    for (int run = 0; run < runs; ++run) {
        QList<study::Answer> answers;
        for (int k = 0; k < 60; ++k)
            answers.append({qint64((run * 60 + k) * 1663 % questions) + 1, k % 4 != 0});
        update.time([&] {
            if (const Result<void> stored = study::recordAnswers(db, ada, 1, answers, now.addSecs(run * 60)); !stored)
                qFatal("the update failed: %s", qPrintable(stored.error()));
        });
        count.time([&] {
            if (!study::dueCount(db, ada, 1, now))
                qFatal("the due count failed");
        });
        due.time([&] {
            const Result<QList<qint64>> ids = study::dueQuestions(db, ada, 1, now, 60);
            if (!ids || ids->size() != std::min(60, *dueNow))
                qFatal("the due questions were not read");
        });
    }
    update.print();
    count.print();
    due.print();
    return 0;
}
