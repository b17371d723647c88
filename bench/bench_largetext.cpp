// Times the windows that show a bank's texts when every text is 1 MB: the
// question, the four choices and the explanation of the questions drawn, and
// the test name, description and disclaimer. Each figure runs from the click
// (or menu pick) until the window is laid out and painted, events processed;
// "input" figures time a tick or a key in a window already on screen.
//   build/dev/bench/bench_largetext [RUNS] [paragraph|lines]
// "paragraph": each text one paragraph of words; "lines": lines of 70 characters.
#include "core/exam/ExamSession.h"
#include "gui/app/Application.h"
#include "gui/app/ExamFlow.h"
#include "support/BankFixture.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr int kTextSize = 1 << 20;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Wall-clock times, and the processor time of this process beside them: on a
// machine shared with other work the two differ, and the latter is what the
// program itself spent.
struct Series {
    const char *name;
    double goalMs;
    QList<double> ms;
    QList<double> cpuMs;

    void print() const
    {
        const double wall = median(ms);
        std::printf("%-42s median %8.1f ms  max %8.1f ms  (processor %7.1f ms)  goal %4.0f ms  %s\n", name, wall,
                    *std::max_element(ms.begin(), ms.end()), median(cpuMs), goalMs, wall < goalMs ? "met" : "MISSED");
    }
};

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void timed(Series &series, const std::function<void()> &step)
{
    const double cpuStart = processorMs();
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents(); // laid out and painted: on screen
    series.ms.append(double(timer.nsecsElapsed()) / 1e6);
    series.cpuMs.append(processorMs() - cpuStart);
}

// A text of kTextSize characters that starts with its label, so each box shows a different one.
QString bigText(const QString &label, bool lines)
{
    static const QStringList words{QStringLiteral("subnet"),   QStringLiteral("the"),     QStringLiteral("router"),
                                   QStringLiteral("a"),        QStringLiteral("address"), QStringLiteral("of"),
                                   QStringLiteral("spanning"), QStringLiteral("VLAN"),    QStringLiteral("interface")};
    QString text = label + QLatin1Char(' ');
    text.reserve(kTextSize + 16);
    int column = int(text.size());
    for (int i = 0; text.size() < kTextSize; ++i) {
        const QString &word = words.at(i % words.size());
        if (lines && column + word.size() > 70) {
            text.append(QLatin1Char('\n'));
            column = 0;
        } else if (column > 0) {
            text.append(QLatin1Char(' '));
            ++column;
        }
        text.append(word);
        column += int(word.size());
    }
    text.truncate(kTextSize);
    return text;
}

// Exam 1: three questions, the first two with every text 1 MB; the test information with 1 MB texts.
void makeBank(BankFixture &bank, bool lines)
{
    bank.addTestInformation();
    bank.exec(QStringLiteral("UPDATE [Test Information] SET test_name = ?, test_description = ?, test_disclaimer = ?"),
              {bigText(QStringLiteral("Name"), lines), bigText(QStringLiteral("Description"), lines),
               bigText(QStringLiteral("Disclaimer"), lines)});
    for (int id = 1; id <= 3; ++id) {
        QVariantList row{id};
        for (const char *field : {"Question", "Choice 1", "Choice 2", "Choice 3", "Choice 4"}) {
            const QString label = QStringLiteral("%1 of %2").arg(QString::fromLatin1(field)).arg(id);
            row << (id < 3 ? bigText(label, lines) : label);
        }
        row << 1 << 0 << 0 << 0;
        row << (id < 3 ? bigText(QStringLiteral("Explanation of %1").arg(id), lines) : QStringLiteral("Explanation"));
        for (const char *table : {"exam1", "exam11"})
            bank.exec(QStringLiteral("INSERT INTO %1 (ID, question, answer1, answer2, answer3, answer4, correctanswer1,"
                                     " correctanswer2, correctanswer3, correctanswer4, explanation, diagram1,"
                                     " question_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, 'single_answer')")
                          .arg(QLatin1String(table)),
                      row);
    }
    for (int n = 1; n <= 3; ++n)
        bank.exec(QStringLiteral("INSERT INTO tblRandom (SL_NO, ID) VALUES (?, ?)"), {n, n});
}

QWidget *shown(Application &app, WindowId id, const char *what)
{
    QWidget *window = app.windows().find(id);
    if (!window || !window->isVisible())
        qFatal("%s is not on screen", what);
    return window;
}

QAbstractButton *button(Application &app, WindowId id, const char *name)
{
    auto *found = shown(app, id, name)->findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const bool lines = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("lines");

    BankFixture bank;
    makeBank(bank, lines);
    bank.closeConnection();

    Series info{"test information (menu pick to window)", 200, {}, {}};
    Series exam{"exam window (start to first question)", 200, {}, {}};
    Series tick{"input: a tick in the exam window", 50, {}, {}};
    Series scroll{"input: Page Down in the question", 50, {}, {}};
    Series next{"Next to a second 1 MB question", 200, {}, {}};
    Series answer{"Show Answer window", 200, {}, {}};
    Series wrong{"wrong-answer window (View Answers)", 200, {}, {}};
    Series review{"review window (menu pick)", 200, {}, {}};
    Series reviewNext{"review window: Next to a 1 MB question", 200, {}, {}};
    for (int run = 0; run < runs; ++run) {
        FakePlatform fakes;
        auto app = std::make_unique<Application>(fakes.platform);
        app->start();
        QCoreApplication::processEvents();
        QAction *examPick =
            shown(*app, WindowId::Main, "the main window")->findChild<QAction *>(QStringLiteral("mnuExamsub1"));

        fakes.prompts.queueInput(QStringLiteral("Bench"));
        timed(info, [&] { examPick->trigger(); });
        shown(*app, WindowId::TestInformation, "the test information window");
        app->flow().abandonStart();

        auto session = std::make_unique<ExamSession>(app->database(), 1, QStringLiteral("Bench"), fakes.clock.now());
        if (const Result<void> opened = session->openStoredDraw(); !opened)
            qFatal("the stored draw does not open: %s", qPrintable(opened.error()));
        timed(exam, [&] { app->flow().runExam(std::move(session)); });
        QWidget *examWindow = shown(*app, WindowId::Exam, "the exam window");
        timed(tick, [&] { button(*app, WindowId::Exam, "Option2")->click(); });
        auto *question = examWindow->findChild<QTextEdit *>(QStringLiteral("text2(0)"));
        timed(scroll, [&] { QTest::keyClick(question, Qt::Key_PageDown); });
        timed(next, [&] { button(*app, WindowId::Exam, "CmdNextQ")->click(); });
        button(*app, WindowId::Exam, "cmdPrevQ")->click();
        timed(answer, [&] { button(*app, WindowId::Exam, "Command1")->click(); });
        button(*app, WindowId::ShowAnswer, "cmdEnd")->click();
        button(*app, WindowId::Exam, "cmdEndExam")->click();
        timed(wrong, [&] { button(*app, WindowId::ScoreSheet, "CmdAnswers")->click(); });
        shown(*app, WindowId::WrongAnswers1, "the wrong-answer window");
        button(*app, WindowId::WrongAnswers1, "cmdScoreRep")->click();
        button(*app, WindowId::ScoreSheet, "CmdExit")->click();

        QAction *reviewPick =
            shown(*app, WindowId::Main, "the main window")->findChild<QAction *>(QStringLiteral("menuFileSubExam1"));
        timed(review, [&] { reviewPick->trigger(); });
        timed(reviewNext, [&] { button(*app, WindowId::Review1, "CmdNextQ")->click(); });
        button(*app, WindowId::Review1, "cmdEnd")->click();

        if (!fakes.prompts.unexpected().isEmpty())
            qFatal("unexpected messages: %s", qPrintable(fakes.prompts.unexpected().join(QLatin1Char('\n'))));
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("%d runs, every text %d characters as %s\n", runs, kTextSize, lines ? "lines" : "one paragraph");
    for (const Series *series : {&info, &exam, &tick, &scroll, &next, &answer, &wrong, &review, &reviewNext})
        series->print();
    return 0;
}
