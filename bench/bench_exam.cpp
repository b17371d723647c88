// Times the steps of a timed exam as the candidate sees them: each click until
// the window it shows has laid out and painted. Runs on the sample bank and on
// banks of 100,000 and 1,000,000 questions per exam made once in a temporary
// folder, each bank in a fresh process of its own, which prints its peak
// memory. Then times `varnex_bank check` of each bank with its peak memory,
// and compares the memory on the score sheet after a whole exam with a
// yardstick window's built from the same toolkit parts.
//   build/dev/bench/bench_exam [--sizes 0,100000,1000000] [--runs N] [--tool VARNEX_BANK]   (0: the sample bank)
// A Next after a tick writes the mark and waits for the disk to confirm it
// (synchronous=FULL), so its figure is mostly this machine's flush time.
#include "BenchSupport.h"
#include "core/exam/ExamSession.h"
#include "gui/app/Application.h"
#include "gui/exam/QuestionOverview.h"
#include "gui/platform/Prompts.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstdio>

using bench::button;
using bench::Series;

namespace {

// The program on a copy of a bank, and the steps of an exam through its windows.
class ExamRun
{
public:
    explicit ExamRun(const QString &bankFolder)
    {
        const QDir folder(bankFolder);
        for (const QString &name : folder.entryList(QDir::Files))
            QFile::copy(folder.filePath(name), QDir(m_work.path()).filePath(name));
        QDir::setCurrent(m_work.path());
        m_app.start();
        QCoreApplication::processEvents();
    }

    Application &app() { return m_app; }
    QWidget *window(WindowId id) { return m_app.windows().find(id); }

    // Times one step until the window it shows has painted; new steps go here.
    void time(Series &series, const std::function<void()> &step, std::optional<WindowId> shows)
    {
        series.time(step, [&]() -> QWidget * {
            if (!shows)
                return nullptr;
            QWidget *shown = window(*shows);
            if (!shown || !shown->isVisible())
                qFatal("the step did not show its window: %s",
                       qPrintable(m_fakes.prompts.texts().join(QLatin1Char('\n'))));
            return shown;
        });
    }
    void untimed(const std::function<void()> &step)
    {
        step();
        QCoreApplication::processEvents();
    }

    // The exam menu's pick, the name, and the test information's OK, up to the start notice.
    void toStartNotice(int exam)
    {
        m_fakes.prompts.queueInput(QStringLiteral("Bench"));
        untimed(
            [&] { window(WindowId::Main)->findChild<QAction *>(QStringLiteral("mnuExamsub%1").arg(exam))->trigger(); });
        untimed([&] { button(m_app, WindowId::TestInformation, "Command1")->click(); });
    }

    // End Exam asks while questions are open; the bench answers Yes.
    void answerYesOnce() { m_fakes.prompts.queueAnswer(Prompts::Answer::Yes); }

    static WindowId wrongAnswers(int exam)
    {
        return exam == 1 ? WindowId::WrongAnswers1 : exam == 2 ? WindowId::WrongAnswers2 : WindowId::WrongAnswers3;
    }

private:
    QTemporaryDir m_work;
    FakePlatform m_fakes;
    Application m_app{m_fakes.platform};
};

// The engine's own cost of a mark written: a one-row UPDATE committed on a
// copy of the same bank with the program's settings (WAL, synchronous=FULL).
class FloorWrite
{
public:
    explicit FloorWrite(const QString &bankFolder)
    {
        const QString copy = m_folder.filePath(QStringLiteral("floor.mdb"));
        if (!QFile::copy(QDir(bankFolder).filePath(QStringLiteral("varnex09.mdb")), copy))
            qFatal("cannot copy the bank for the floor");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(copy);
        if (!db.open())
            qFatal("cannot open the floor's copy of the bank");
        m_update = QSqlQuery(db);
        for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
            m_update.exec(QString::fromLatin1(pragma));
        m_update.exec(QStringLiteral("SELECT min(ID) FROM exam1"));
        m_update.next();
        m_id = m_update.value(0);
        m_update.finish();
        if (!m_update.prepare(QStringLiteral("UPDATE exam1 SET correctanswer1 = ? WHERE ID = ?")))
            qFatal("the floor's statement does not prepare");
    }
    ~FloorWrite()
    {
        m_update = QSqlQuery();
        QSqlDatabase::database(QStringLiteral("floor"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    }

    void write()
    {
        m_mark = 1 - m_mark;
        m_update.addBindValue(m_mark);
        m_update.addBindValue(m_id);
        if (!m_update.exec())
            qFatal("the floor's write failed");
    }

private:
    QTemporaryDir m_folder;
    QSqlQuery m_update;
    QVariant m_id;
    int m_mark = 0;
};

// The exam steps on one bank, in this process.
int benchBank(const QString &bankFolder, int runs)
{
    ExamRun run(bankFolder);
    FloorWrite floorWrite(bankFolder);
    Series floor{QStringLiteral("floor: one-row UPDATE commit, same settings"), 0, {}};
    Series start{QStringLiteral("exam start (OK to first question)"), 20, {}};
    Series next{QStringLiteral("one Next after a tick (write + flush)"), 2, {}};
    Series plainNext{QStringLiteral("one Next, nothing to write"), 2, {}};
    Series end{QStringLiteral("End Exam (to the score sheet)"), 10, {}};
    Series wrong{QStringLiteral("View Answers (wrong-answer window)"), 20, {}};
    Series exit{QStringLiteral("score sheet's Exit"), 10, {}};
    Series jump{QStringLiteral("a jump from the Go to overview"), 2, {}};
    Series tickedJump{QStringLiteral("a jump after a tick (write + flush)"), 0, {}};
    Series overviewUpdate{QStringLiteral("a tick, with its overview cell repainted"), 1, {}};
    Series progress{QStringLiteral("storing the progress (one move's share)"), 0.5, {}};
    for (int i = 0; i < runs; ++i) {
        const int exam = i % 3 + 1;
        run.toStartNotice(exam);
        run.time(
            start, [&] { button(run.app(), WindowId::StartNotice, "OKButton")->click(); }, WindowId::Exam);
        for (int q = 0; q < 10; ++q) {
            run.untimed([&] { button(run.app(), WindowId::Exam, "Check1")->click(); });
            run.time(
                next, [&] { button(run.app(), WindowId::Exam, "CmdNextQ")->click(); }, WindowId::Exam);
            run.time(
                plainNext, [&] { button(run.app(), WindowId::Exam, "CmdNextQ")->click(); }, WindowId::Exam);
            floor.time([&] { floorWrite.write(); });
        }
        auto *overview = run.window(WindowId::Exam)->findChild<QuestionOverview *>(QStringLiteral("lstQuestions"));
        for (int q = 0; q < 10; ++q) {
            const QModelIndex cell = overview->model()->index((q * 7 + 30) % 60, 0);
            run.time(
                jump,
                [&] {
                    QTest::mouseClick(overview->viewport(), Qt::LeftButton, {}, overview->visualRect(cell).center());
                },
                WindowId::Exam);
            // A tick that changes what is on screen: a box, or the other option.
            const bool single = button(run.app(), WindowId::Exam, "Option1")->isVisible();
            const char *choice = !single ? "Check2" : q % 2 == 0 ? "Option2" : "Option1";
            run.time(
                overviewUpdate, [&] { button(run.app(), WindowId::Exam, choice)->click(); }, WindowId::Exam);
            const QModelIndex other = overview->model()->index((q * 7 + 45) % 60, 0);
            run.time(
                tickedJump,
                [&] {
                    QTest::mouseClick(overview->viewport(), Qt::LeftButton, {}, overview->visualRect(other).center());
                },
                WindowId::Exam);
            run.time(
                progress, [&] { (void)run.app().flow().session()->storeProgress(); }, std::nullopt);
        }
        run.answerYesOnce();
        run.time(
            end, [&] { button(run.app(), WindowId::Exam, "cmdEndExam")->click(); }, WindowId::ScoreSheet);
        run.time(
            wrong, [&] { button(run.app(), WindowId::ScoreSheet, "CmdAnswers")->click(); },
            ExamRun::wrongAnswers(exam));
        run.untimed([&] { button(run.app(), ExamRun::wrongAnswers(exam), "cmdScoreRep")->click(); });
        run.time(
            exit, [&] { button(run.app(), WindowId::ScoreSheet, "CmdExit")->click(); }, std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    start.print();
    next.print();
    plainNext.print();
    floor.print();
    // What the write adds to a move, beside what the engine needs for it.
    const double written = next.median() - plainNext.median();
    std::printf("  Next after a tick %.2f ms, floor %.2f ms: %.2f ms apart; the write's share (after a tick "
                "minus nothing to write) %.2f ms, %.2f ms over the floor   goal 1.0 ms   %s\n",
                next.median(), floor.median(), next.median() - floor.median(), written, written - floor.median(),
                written - floor.median() <= 1.0 ? "met" : "MISSED");
    end.print();
    wrong.print();
    exit.print();
    jump.print();
    tickedJump.print();
    overviewUpdate.print();
    progress.print();
    std::printf("  peak resident memory of the program: %.1f MiB\n", bench::peakResidentMiB());
    return 0;
}

// Resident and private memory of this process, as "resident private" in MiB.
QByteArray memoryFigures()
{
    return QByteArray::number(bench::residentMiB(), 'f', 2) + ' ' + QByteArray::number(bench::privateMiB(), 'f', 2);
}

void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(name);
    if (!name.isEmpty() && file.open(QIODevice::WriteOnly))
        file.write(content);
}

// One whole exam of 60 questions, every question ticked, View Answers and
// back; the memory on the score sheet goes to figuresFile. Then Exit, and the
// resident memory; the main window's size goes to sizeFile.
int wholeExam(const QString &bankFolder, const QString &figuresFile, const QString &sizeFile)
{
    ExamRun run(bankFolder);
    run.toStartNotice(1);
    run.untimed([&] { button(run.app(), WindowId::StartNotice, "OKButton")->click(); });
    for (int q = 0; q < 60; ++q) {
        run.untimed([&] { button(run.app(), WindowId::Exam, "Check1")->click(); });
        run.untimed([&] { button(run.app(), WindowId::Exam, "CmdNextQ")->click(); });
    }
    run.untimed([&] { button(run.app(), WindowId::Exam, "cmdEndExam")->click(); });
    run.untimed([&] { button(run.app(), WindowId::ScoreSheet, "CmdAnswers")->click(); });
    run.untimed([&] { button(run.app(), ExamRun::wrongAnswers(1), "cmdScoreRep")->click(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    std::printf("  on the score sheet:            %s\n", qPrintable(bench::memoryLine()));
    writeFile(figuresFile, memoryFigures());
    run.untimed([&] { button(run.app(), WindowId::ScoreSheet, "CmdExit")->click(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    std::printf("  after a whole exam:            %s\n", qPrintable(bench::memoryLine()));
    writeFile(sizeFile, QStringLiteral("%1x%2")
                            .arg(run.window(WindowId::Main)->width())
                            .arg(run.window(WindowId::Main)->height())
                            .toLatin1());
    return 0;
}

// The yardstick: a window of the same toolkit parts as the program's, on its
// own: maximized, with a menu, a picture, a text of 2,000 characters, four
// check boxes, and its text read from the bank through the same driver. Its
// memory goes to figuresFile.
int yardstick(const QString &bankFolder, const QString &figuresFile)
{
    QString text;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("yardstick"));
        db.setDatabaseName(QDir(bankFolder).filePath(QStringLiteral("varnex09.mdb")));
        QSqlQuery read(db);
        if (!db.open() || !read.exec(QStringLiteral("SELECT question FROM exam11 LIMIT 1")) || !read.next())
            qFatal("the yardstick cannot read the bank");
        text = read.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("yardstick"));
    while (text.size() < 2000)
        text += QLatin1Char(' ') + text;
    text.truncate(2000);

    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Exams"));
    for (int exam = 1; exam <= 3; ++exam)
        menu->addAction(QStringLiteral("Exam %1").arg(exam));
    auto *central = new QWidget(&window);
    auto *layout = new QVBoxLayout(central);
    auto *picture = new QLabel(central);
    const QStringList pictures = QDir(bankFolder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (!pictures.isEmpty())
        picture->setPixmap(QPixmap(QDir(bankFolder).filePath(pictures.first())));
    layout->addWidget(picture);
    auto *box = new QTextEdit(central);
    box->setPlainText(text);
    layout->addWidget(box);
    for (int k = 1; k <= 4; ++k)
        layout->addWidget(new QCheckBox(QStringLiteral("Choice %1").arg(k), central));
    window.setCentralWidget(central);
    Series shown{QStringLiteral("yardstick window shown"), 0, {}};
    shown.time([&] { window.showMaximized(); }, [&] { return &window; });
    std::printf("  yardstick window %4dx%-4d:     %s\n", window.width(), window.height(),
                qPrintable(bench::memoryLine()));
    writeFile(figuresFile, memoryFigures());
    return 0;
}

// An empty main window, of its own size or of the given one ("796x796").
int emptyWindow(const QString &size)
{
    QMainWindow window;
    if (const QStringList sides = size.split(QLatin1Char('x')); sides.size() == 2)
        window.resize(sides.at(0).toInt(), sides.at(1).toInt());
    Series shown{QStringLiteral("empty main window shown"), 0, {}};
    shown.time([&] { window.show(); }, [&] { return &window; });
    std::printf("  empty main window %4dx%-4d:    %s\n", window.width(), window.height(),
                qPrintable(bench::memoryLine()));
    return 0;
}

// What the bank check cannot do without: every row of each exam's answer key
// and answer sheet read once through the same driver (their count and the
// total length of their questions). Gives the seconds it took.
double plainRead(const QString &bankFile)
{
    QElapsedTimer timer;
    timer.start();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain-read"));
        db.setDatabaseName(bankFile);
        if (!db.open())
            qFatal("the plain read cannot open %s", qPrintable(bankFile));
        QSqlQuery read(db);
        for (int exam = 1; exam <= 3; ++exam) {
            for (const QString &table : {QStringLiteral("exam%1%1").arg(exam), QStringLiteral("exam%1").arg(exam)}) {
                if (!read.exec(QStringLiteral("SELECT count(*), total(length(question)) FROM %1").arg(table))
                    || !read.next())
                    qFatal("the plain read cannot read %s", qPrintable(table));
            }
        }
        read.finish();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain-read"));
    return double(timer.nsecsElapsed()) / 1e9;
}

// The offscreen platform's notes on what it cannot do would bury the figures.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatform);
    QApplication qtApp(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const auto option = [&](const QString &name, const QString &otherwise) {
        const qsizetype at = args.indexOf(name);
        return at > 0 && at + 1 < args.size() ? args.at(at + 1) : otherwise;
    };
    if (args.contains(QStringLiteral("--bank")))
        return benchBank(option(QStringLiteral("--bank"), {}),
                         option(QStringLiteral("--runs"), QStringLiteral("9")).toInt());
    if (args.contains(QStringLiteral("--whole-exam")))
        return wholeExam(option(QStringLiteral("--whole-exam"), {}), option(QStringLiteral("--figures"), {}),
                         option(QStringLiteral("--size-file"), {}));
    if (args.contains(QStringLiteral("--yardstick")))
        return yardstick(option(QStringLiteral("--yardstick"), {}), option(QStringLiteral("--figures"), {}));
    if (args.contains(QStringLiteral("--empty-window")))
        return emptyWindow(option(QStringLiteral("--empty-window"), {}));

    // The banks, made once; then each in a fresh process.
    const QString self = QCoreApplication::applicationFilePath();
    const QString runs = option(QStringLiteral("--runs"), {});
    QTemporaryDir banks;
    for (const QString &size :
         option(QStringLiteral("--sizes"), QStringLiteral("0,100000,1000000")).split(QLatin1Char(','))) {
        const int questions = size.toInt();
        const QString folder = QDir(banks.path()).filePath(QStringLiteral("bank-%1").arg(questions));
        bench::makeBankFolder(QStringLiteral(SAMPLE_BANK_DIR), folder, questions);
        std::printf("%s\n", questions > 0 ? qPrintable(QStringLiteral("bank of %L1 questions per exam").arg(questions))
                                          : "the sample bank");
        const bench::ChildRun exam = bench::runChild(
            self, {QStringLiteral("--bank"), folder, QStringLiteral("--runs"),
                   runs.isEmpty() ? (questions > 0 ? QStringLiteral("9") : QStringLiteral("25")) : runs});
        if (exam.exitCode != 0)
            qFatal("the exam bench failed on %s", qPrintable(folder));
        const bench::ChildRun check =
            bench::runChild(option(QStringLiteral("--tool"), QStringLiteral(BANK_TOOL)),
                            {QStringLiteral("check"), QDir(folder).filePath(QStringLiteral("varnex09.mdb"))});
        std::printf("  varnex_bank check: %.2f s (%.2f s of processor time), peak %.1f MiB (exit status %d)\n",
                    check.seconds, check.cpuSeconds, check.peakMiB, check.exitCode);
        const double read = plainRead(QDir(folder).filePath(QStringLiteral("varnex09.mdb")));
        std::printf("  a plain read of every key and sheet row: %.2f s; the check takes %.1fx that   goal 3.0x   %s\n",
                    read, check.seconds / read, check.seconds / read <= 3.0 ? "met" : "MISSED");
        QFile::remove(QDir(folder).filePath(QStringLiteral("varnex09.mdb")));
    }
    // On a full-HD screen, where a window's picture of itself is about 8 MB.
    const QString screen = QDir(banks.path()).filePath(QStringLiteral("screen.json"));
    writeFile(screen, R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                      R"( "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen));
    std::printf("resident memory on a 1920x1080 screen, each in a fresh process on the sample bank\n");
    const QString sample = QDir(banks.path()).filePath(QStringLiteral("sample"));
    bench::makeBankFolder(QStringLiteral(SAMPLE_BANK_DIR), sample, 0);
    const QString sizeFile = QDir(banks.path()).filePath(QStringLiteral("main-window-size"));
    const QString examFigures = QDir(banks.path()).filePath(QStringLiteral("exam-memory"));
    const QString yardstickFigures = QDir(banks.path()).filePath(QStringLiteral("yardstick-memory"));
    bench::runChild(self, {QStringLiteral("--whole-exam"), sample, QStringLiteral("--figures"), examFigures,
                           QStringLiteral("--size-file"), sizeFile});
    bench::runChild(self, {QStringLiteral("--yardstick"), sample, QStringLiteral("--figures"), yardstickFigures});
    const auto figures = [](const QString &name) {
        QFile file(name);
        const QList<QByteArray> values =
            file.open(QIODevice::ReadOnly) ? file.readAll().split(' ') : QList<QByteArray>{};
        return values.size() == 2 ? std::pair(values[0].toDouble(), values[1].toDouble()) : std::pair(0.0, 0.0);
    };
    const auto [examResident, examPrivate] = figures(examFigures);
    const auto [yardResident, yardPrivate] = figures(yardstickFigures);
    if (yardResident > 0 && yardPrivate > 0)
        std::printf("  the score sheet against the yardstick: resident %.2fx (goal 1.3, %s), private %.2fx (goal 1.2, "
                    "%s)\n",
                    examResident / yardResident, examResident / yardResident <= 1.3 ? "met" : "MISSED",
                    examPrivate / yardPrivate, examPrivate / yardPrivate <= 1.2 ? "met" : "MISSED");
    bench::runChild(self, {QStringLiteral("--empty-window")});
    // An empty main window of the program's main window's size holds as large a picture of itself.
    QFile size(sizeFile);
    if (size.open(QIODevice::ReadOnly))
        bench::runChild(self, {QStringLiteral("--empty-window"), QString::fromLatin1(size.readAll())});
    return 0;
}
