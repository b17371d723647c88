// Times the steps of a timed exam on a copy of a bank, through the widgets:
// the start notice's OK to the first question on screen, one Next, and End
// Exam to the score sheet on screen, and the score sheet's View Answers to the
// wrong-answer window on screen. Prints the median and the slowest run.
// A Next after a tick writes the mark and waits for the disk to confirm it
// (synchronous=FULL), so its figure is mostly this machine's flush time.
#include "gui/app/Application.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

struct Series {
    const char *name;
    double goalMs;
    QList<double> ms;

    void print() const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted.at(sorted.size() / 2);
        std::printf("%-36s median %7.2f ms   max %7.2f ms   goal %5.1f ms   %s\n", name, median, sorted.last(), goalMs,
                    median < goalMs ? "met" : "MISSED");
    }
};

QAbstractButton *button(Application &app, WindowId id, const char *name)
{
    QWidget *window = app.windows().find(id);
    auto *found = window ? window->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qFatal("no button %s", name);
    return found;
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    const QString source = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(SAMPLE_BANK_DIR))
                               .filePath(QStringLiteral("varnex09.mdb"));
    QTemporaryDir work;
    if (!QFile::copy(source, QDir(work.path()).filePath(QStringLiteral("varnex09.mdb"))))
        qFatal("cannot copy the bank %s", qPrintable(source));
    QDir::setCurrent(work.path());

    FakePlatform fakes;
    Application app(fakes.platform);
    app.start();

    Series start{"exam start (OK to first question)", 20, {}};
    Series next{"one Next after a tick (write + flush)", 2, {}};
    Series plainNext{"one Next, nothing to write", 2, {}};
    Series end{"End Exam (to the score sheet)", 10, {}};
    Series wrong{"View Answers (wrong-answer window)", 20, {}};
    const int runs = 25;
    for (int run = 0; run < runs; ++run) {
        const int exam = run % 3 + 1;
        fakes.prompts.queueInput(QStringLiteral("Bench"));
        app.windows().find(WindowId::Main)->findChild<QAction *>(QStringLiteral("mnuExamsub%1").arg(exam))->trigger();
        button(app, WindowId::TestInformation, "Command1")->click();
        start.ms.append(timed([&] { button(app, WindowId::StartNotice, "OKButton")->click(); }));
        if (!app.windows().find(WindowId::Exam) || !app.windows().find(WindowId::Exam)->isVisible())
            qFatal("the exam did not start: %s", qPrintable(fakes.prompts.texts().join(QLatin1Char('\n'))));
        for (int i = 0; i < 10; ++i) {
            button(app, WindowId::Exam, "Check1")->click();
            next.ms.append(timed([&] { button(app, WindowId::Exam, "CmdNextQ")->click(); }));
            plainNext.ms.append(timed([&] { button(app, WindowId::Exam, "CmdNextQ")->click(); }));
        }
        end.ms.append(timed([&] { button(app, WindowId::Exam, "cmdEndExam")->click(); }));
        if (!app.windows().find(WindowId::ScoreSheet) || !app.windows().find(WindowId::ScoreSheet)->isVisible())
            qFatal("no score sheet");
        const WindowId review = exam == 1   ? WindowId::WrongAnswers1
                                : exam == 2 ? WindowId::WrongAnswers2
                                            : WindowId::WrongAnswers3;
        wrong.ms.append(timed([&] { button(app, WindowId::ScoreSheet, "CmdAnswers")->click(); }));
        if (!app.windows().find(review) || !app.windows().find(review)->isVisible())
            qFatal("no wrong-answer window");
        button(app, review, "cmdScoreRep")->click();
        button(app, WindowId::ScoreSheet, "CmdExit")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("%d exams on %s\n", runs, qPrintable(QDir::toNativeSeparators(source)));
    start.print();
    next.print();
    plainNext.print();
    end.print();
    wrong.print();
    return 0;
}
