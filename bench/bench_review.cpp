// Times the review windows over a large bank made here: 100,000 questions per
// exam. Measures the Review menu pick to the first question on screen in fresh
// programs (the first pick of each also opens its bank connection), the pick that reopens a
// window after End, and Next (the window reads rows only as it reaches them),
// then steps once through exam 1's whole key. Prints medians and the slowest.
//   build/dev/bench/bench_review [QUESTIONS]
#include "BenchSupport.h"
#include "core/db/Database.h"
#include "gui/app/Application.h"
#include "support/BankFixture.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using bench::Series;

// The key of every exam and a matching answer sheet: questions and
// explanations of a few hundred characters, half of them single-answer,
// every seventh with an exhibit.
void makeBank(const BankFixture &bank, int questions)
{
    const bench::BankQuestions generated{.count = questions,
                                         .question = QString(300, QLatin1Char('q')),
                                         .explanation = QString(500, QLatin1Char('e')),
                                         .pictures = {QStringLiteral("exhibit.png")}};
    for (int exam = 1; exam <= 3; ++exam)
        bench::makeQuestions(bank.bankPath(), exam, generated);
}

WindowId reviewId(int exam)
{
    const WindowId ids[] = {WindowId::Review1, WindowId::Review2, WindowId::Review3};
    return ids[exam - 1];
}

QWidget *reviewWindow(Application &app, int exam)
{
    return app.windows().find(reviewId(exam));
}

QAbstractButton *button(Application &app, int exam, const char *name)
{
    return bench::button(app, reviewId(exam), name);
}

void pickReview(Application &app, int exam)
{
    app.windows().find(WindowId::Main)->findChild<QAction *>(QStringLiteral("menuFileSubExam%1").arg(exam))->trigger();
}

int shownId(Application &app, int exam)
{
    return reviewWindow(app, exam)->findChild<QLineEdit *>(QStringLiteral("Text1"))->text().toInt();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    const int questions = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    QElapsedTimer making;
    making.start();
    BankFixture bank;
    makeBank(bank, questions);
    std::printf("bank of %d questions per exam made in %.1f s\n", questions, double(making.elapsed()) / 1000);
    // The first opening of a new file switches it to WAL and flushes what the
    // fixture wrote without syncing: once per bank, not at every program start.
    {
        Database first;
        QElapsedTimer opening;
        opening.start();
        if (const Result<void> opened = first.open(); !opened)
            qFatal("the bank does not open: %s", qPrintable(opened.error()));
        std::printf("first opening of the new bank file (flush, WAL): %.0f ms, once per bank\n",
                    double(opening.nsecsElapsed()) / 1e6);
    }

    Series firstOpen{"first review pick (opens the bank)", 100, {}};
    Series open{"review pick of a new window", 100, {}};
    Series reopen{"review pick after End", 100, {}};
    Series next{"one Next", 2, {}};
    Series previous{"one Previous", 2, {}};
    const int programs = 9;
    const int moves = 200;
    for (int run = 0; run < programs; ++run) {
        FakePlatform fakes;
        auto app = std::make_unique<Application>(fakes.platform);
        app->start();
        QCoreApplication::processEvents();
        for (int exam = 1; exam <= 3; ++exam) {
            (exam == 1 ? firstOpen : open).time([&] { pickReview(*app, exam); });
            if (!reviewWindow(*app, exam) || !reviewWindow(*app, exam)->isVisible() || shownId(*app, exam) != 1)
                qFatal("the review window did not open: %s", qPrintable(fakes.prompts.texts().join(QLatin1Char('\n'))));
            for (int i = 0; i < moves; ++i)
                next.time([&] { button(*app, exam, "CmdNextQ")->click(); });
            for (int i = 0; i < moves / 2; ++i)
                previous.time([&] { button(*app, exam, "cmdPrevQ")->click(); });
            button(*app, exam, "cmdEnd")->click();
            reopen.time([&] { pickReview(*app, exam); });
            button(*app, exam, "cmdEnd")->click();
        }
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One walk through a whole key, to the last question and one Next past it.
    Series walk{"one Next, through the whole key", 2, {}};
    double walkStartMiB = 0;
    double walkEndMiB = 0;
    {
        FakePlatform fakes;
        Application app(fakes.platform);
        app.start();
        pickReview(app, 1);
        QCoreApplication::processEvents();
        walkStartMiB = bench::residentMiB();
        for (int i = 0; i < questions; ++i)
            walk.time([&] { button(app, 1, "CmdNextQ")->click(); });
        if (shownId(app, 1) != questions)
            qFatal("the walk ended on question %d", shownId(app, 1));
        walkEndMiB = bench::residentMiB();
    }

    std::printf("%d fresh programs, each opening the three review windows\n", programs);
    firstOpen.print();
    open.print();
    reopen.print();
    next.print();
    previous.print();
    walk.print();
    std::printf(
        "resident memory: %.1f MiB before the walk, %.1f MiB after it (grew %.1f MiB, goal < 10); peak %.1f MiB\n",
        walkStartMiB, walkEndMiB, walkEndMiB - walkStartMiB, bench::peakResidentMiB());
    return 0;
}
