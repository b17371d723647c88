// Times the windows that show a bank's texts when every text is 1 MB: the
// question, the four choices and the explanation of the questions drawn, and
// the test name, description and disclaimer. Each figure runs from the click
// (or menu pick) until the window is laid out and painted, events processed;
// "input" figures time a tick or a key in a window already on screen.
//   build/dev/bench/bench_largetext [RUNS] [paragraph|lines]
// "paragraph": each text one paragraph of words; "lines": lines of 70 characters.
#include "BenchSupport.h"
#include "core/exam/ExamSession.h"
#include "gui/app/Application.h"
#include "gui/app/ExamFlow.h"
#include "support/BankFixture.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <memory>

using bench::button;
using bench::Series;

namespace {

constexpr int kTextSize = 1 << 20;

// A text of kTextSize characters of words, as one paragraph or as lines of 70 characters.
QString bigText(bool lines)
{
    static const QStringList words{QStringLiteral("subnet"),   QStringLiteral("the"),     QStringLiteral("router"),
                                   QStringLiteral("a"),        QStringLiteral("address"), QStringLiteral("of"),
                                   QStringLiteral("spanning"), QStringLiteral("VLAN"),    QStringLiteral("interface")};
    QString text;
    text.reserve(kTextSize + 16);
    int column = 0;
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

// Exam 1: three questions drawn, every text of each 1 MB after its label
// (each box shows a different one); the test information with 1 MB texts.
void makeBank(BankFixture &bank, bool lines)
{
    bank.addTestInformation();
    bank.exec(QStringLiteral("UPDATE [Test Information] SET test_name = ?, test_description = ?, test_disclaimer = ?"),
              {QStringLiteral("Name ") + bigText(lines), QStringLiteral("Description ") + bigText(lines),
               QStringLiteral("Disclaimer ") + bigText(lines)});
    const QString text = bigText(lines);
    bench::makeQuestions(bank.bankPath(), 1, {.count = 3, .question = text, .choice = text, .explanation = text});
    for (int n = 1; n <= 3; ++n)
        bank.exec(QStringLiteral("INSERT INTO tblRandom (SL_NO, ID) VALUES (?, ?)"), {n, n});
}

// The bank's folder, removed even when the bench stops on a failure.
QString g_bankFolder;

// The offscreen platform's notes on what it cannot do would bury the figures.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg && !g_bankFolder.isEmpty())
        QDir(g_bankFolder).removeRecursively();
}

QWidget *shown(Application &app, WindowId id, const char *what)
{
    QWidget *window = app.windows().find(id);
    if (!window || !window->isVisible())
        qFatal("%s is not on screen", what);
    return window;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatform);
    QApplication qtApp(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const bool lines = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("lines");

    BankFixture bank;
    g_bankFolder = bank.folder();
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
        info.time([&] { examPick->trigger(); });
        shown(*app, WindowId::TestInformation, "the test information window");
        app->flow().abandonStart();

        auto session = std::make_unique<ExamSession>(app->database(), 1, QStringLiteral("Bench"), fakes.clock.now());
        if (const Result<void> opened = session->openStoredDraw(); !opened)
            qFatal("the stored draw does not open: %s", qPrintable(opened.error()));
        exam.time([&] { app->flow().runExam(std::move(session)); });
        QWidget *examWindow = shown(*app, WindowId::Exam, "the exam window");
        tick.time([&] { button(*app, WindowId::Exam, "Option2")->click(); });
        auto *question = examWindow->findChild<QTextEdit *>(QStringLiteral("text2(0)"));
        scroll.time([&] { QTest::keyClick(question, Qt::Key_PageDown); });
        next.time([&] { button(*app, WindowId::Exam, "CmdNextQ")->click(); });
        button(*app, WindowId::Exam, "cmdPrevQ")->click();
        answer.time([&] { button(*app, WindowId::Exam, "Command1")->click(); });
        button(*app, WindowId::ShowAnswer, "cmdEnd")->click();
        fakes.prompts.queueAnswer(Prompts::Answer::Yes); // End Exam asks while questions are unanswered
        button(*app, WindowId::Exam, "cmdEndExam")->click();
        wrong.time([&] { button(*app, WindowId::ScoreSheet, "CmdAnswers")->click(); });
        shown(*app, WindowId::WrongAnswers1, "the wrong-answer window");
        button(*app, WindowId::WrongAnswers1, "cmdScoreRep")->click();
        button(*app, WindowId::ScoreSheet, "CmdExit")->click();

        QAction *reviewPick =
            shown(*app, WindowId::Main, "the main window")->findChild<QAction *>(QStringLiteral("menuFileSubExam1"));
        review.time([&] { reviewPick->trigger(); });
        reviewNext.time([&] { button(*app, WindowId::Review1, "CmdNextQ")->click(); });
        button(*app, WindowId::Review1, "cmdEnd")->click();

        if (!fakes.prompts.unexpected().isEmpty())
            qFatal("unexpected messages: %s", qPrintable(fakes.prompts.unexpected().join(QLatin1Char('\n'))));
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("%d runs, every text %d characters after its label, as %s\n", runs, kTextSize,
                lines ? "lines" : "one paragraph");
    for (const Series *series : {&info, &exam, &tick, &scroll, &next, &answer, &wrong, &review, &reviewNext})
        series->print();
    return 0;
}
