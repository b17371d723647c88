// Times the Progress window over a history made here: 1,000 stored attempts
// (by default) of the three exams, each with the right or wrong of its 60
// questions. Measures the Review menu pick to the window on screen, laid out
// and painted, in fresh programs (the first pick also opens the bank
// connection) and again after Return; and Practise Missed Questions up to the
// name prompt (the read of the missed questions). Prints medians and the slowest.
//   build/dev/bench/bench_progress [ATTEMPTS]
#include "BenchSupport.h"
#include "core/db/Database.h"
#include "core/db/Statements.h"
#include "gui/app/Application.h"
#include "support/BankFixture.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using bench::Series;

// 400 questions in each exam, and attempts attempts, a day apart, of exams 1,
// 2, 3 in turn; each has 60 of the questions, every seventh (shifted by the
// attempt) answered wrongly.
void makeHistory(BankFixture &bank, int attempts)
{
    for (const QString &statement : statements::programTableStatements())
        bank.exec(statement);
    for (int exam = 1; exam <= 3; ++exam)
        bench::makeQuestions(bank.bankPath(), exam, {.count = 400});
    bank.exec(QStringLiteral("BEGIN"));
    bank.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                             " INSERT INTO attempts (id, exam, candidate, started, ended, seconds_used, questions,"
                             " wrong, score, passed)"
                             " SELECT i, (i % 3) + 1, 'Candidate ' || (i % 5),"
                             " strftime('%Y-%m-%dT%H:%M:%S', '2024-01-01', '+' || i || ' days'),"
                             " strftime('%Y-%m-%dT%H:%M:%S', '2024-01-01', '+' || i || ' days', '+80 minutes'),"
                             " 4800, 60, 9, 500 + (i * 37) % 500, (500 + (i * 37) % 500) >= 700 FROM n")
                  .arg(attempts));
    bank.exec(QStringLiteral("WITH RECURSIVE q(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM q WHERE k < 60)"
                             " INSERT INTO attempt_answers (attempt, ID, correct)"
                             " SELECT attempts.id, (attempts.id * 7 + q.k) % 400 + 1, (q.k + attempts.id) % 7 <> 0"
                             " FROM attempts, q"));
    bank.exec(QStringLiteral("COMMIT"));
}

QWidget *progressWindow(Application &app)
{
    return app.windows().find(WindowId::Progress);
}

void pickProgress(Application &app)
{
    app.windows().find(WindowId::Main)->findChild<QAction *>(QStringLiteral("mnuProgress"))->trigger();
}

QAbstractButton *button(Application &app, const char *name)
{
    return bench::button(app, WindowId::Progress, name);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    const int attempts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

    BankFixture bank;
    makeHistory(bank, attempts);
    {
        Database first; // switches the new file to WAL once, as at the first start of a program on it
        if (const Result<void> opened = first.open(); !opened)
            qFatal("the bank does not open: %s", qPrintable(opened.error()));
    }
    std::printf("history of %d attempts (%d answers)\n", attempts, attempts * 60);

    Series firstOpen{"first Progress pick (opens the bank)", 100, {}};
    Series reopen{"Progress pick after Return", 100, {}};
    Series practise{"Practise Missed Questions to the name prompt", 100, {}};
    const int programs = 9;
    for (int run = 0; run < programs; ++run) {
        FakePlatform fakes;
        auto app = std::make_unique<Application>(fakes.platform);
        app->start();
        QCoreApplication::processEvents();
        firstOpen.time([&] { pickProgress(*app); });
        auto *shown = progressWindow(*app) ? progressWindow(*app)->findChild<QTableWidget *>("tblAttempts") : nullptr;
        if (!shown || !progressWindow(*app)->isVisible() || shown->rowCount() != attempts)
            qFatal("the Progress window did not show the history: %s",
                   qPrintable(fakes.prompts.texts().join(QLatin1Char('\n'))));
        for (int again = 0; again < 5; ++again) {
            button(*app, "cmdReturn")->click();
            QCoreApplication::processEvents();
            reopen.time([&] { pickProgress(*app); });
        }
        // The name prompt answers at once with an empty name; the start is then abandoned.
        practise.time([&] { button(*app, "cmdPractiseMissed")->click(); });
        if (!app->windows().find(WindowId::TestInformation))
            qFatal("Practise Missed Questions did not start: %s",
                   qPrintable(fakes.prompts.texts().join(QLatin1Char('\n'))));
        QCoreApplication::processEvents();
    }
    firstOpen.print();
    reopen.print();
    practise.print();
    return 0;
}
