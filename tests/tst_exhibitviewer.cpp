// The exhibit viewer: the picture named by diagram1 at its own size from the
// top-left corner, a message naming any file it cannot show, and Return to the
// window the shared globals point to.
#include "gui/app/WindowRegistry.h"
#include "support/ProgramFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(WindowId)

namespace {

// A 50-pixel checkerboard of red and blue with a green 10 x 10 corner at the
// top left: any scaling or shifting changes what is seen at a point.
QColor patternAt(int x, int y)
{
    if (x < 10 && y < 10)
        return Qt::green;
    return (x / 50 + y / 50) % 2 == 0 ? Qt::red : Qt::blue;
}

QImage pattern(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, patternAt(x, y).rgb());
    return image;
}

QImage filled(const QColor &colour)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Close enough for a picture that went through a lossy format.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 60 && qAbs(a.green() - b.green()) < 60 && qAbs(a.blue() - b.blue()) < 60;
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestExhibitViewer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    QWidget *window(WindowId id) { return m_program->window(id); }
    bool visible(WindowId id) { return m_program->isVisible(id); }
    SharedGlobals &globals() { return m_program->app.globals(); }
    void click(WindowId id, const QString &button) { m_program->click(id, button); }
    int examId() { return child<QLineEdit>(window(WindowId::Exam), QStringLiteral("Text1"))->text().toInt(); }
    QLabel *picture() { return child<QLabel>(window(WindowId::ExhibitViewer), QStringLiteral("Picture1")); }
    QColor seen(int x, int y) { return picture()->grab().toImage().pixelColor(x, y); }

    // An exam of 60 questions whose diagram1 is given by their ID, started through the menu.
    void startExam(int exam, const std::function<QVariant(int)> &diagram)
    {
        m_program->bank.addQuestions(exam, 1, 60);
        for (int id = 1; id <= 60; ++id)
            m_program->bank.exec(QStringLiteral("UPDATE exam%1 SET diagram1 = ? WHERE ID = ?").arg(exam), {diagram(id), id});
        m_program->startExam(exam);
        QVERIFY(visible(WindowId::Exam));
    }

    void openFromExam()
    {
        QVERIFY(child<QWidget>(window(WindowId::Exam), QStringLiteral("Picture1"))->isVisible());
        click(WindowId::Exam, QStringLiteral("Picture1"));
    }

    // Plain windows in the place of the review and wrong-answer windows: the viewer only shows them.
    void registerStandIns()
    {
        auto &registry = dynamic_cast<WindowRegistry &>(m_program->app.windows());
        for (const WindowId id : {WindowId::Review1, WindowId::Review2, WindowId::Review3, WindowId::WrongAnswers1,
                                  WindowId::WrongAnswers2, WindowId::WrongAnswers3})
            registry.registerWindow(id, [] { return new QWidget; });
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void returnShowsTheWindowTheGlobalsPointTo_data()
    {
        QTest::addColumn<int>("activeExam");
        QTest::addColumn<int>("wrongAnswerExam");
        QTest::addColumn<bool>("standIns");
        QTest::addColumn<WindowId>("expected");
        QTest::newRow("review of exam 1") << 11 << 0 << true << WindowId::Review1;
        QTest::newRow("review of exam 2") << 22 << 0 << true << WindowId::Review2;
        QTest::newRow("review of exam 3") << 33 << 0 << true << WindowId::Review3;
        QTest::newRow("exam 1 running") << 1 << 0 << false << WindowId::Exam;
        QTest::newRow("exam 2 running") << 2 << 0 << false << WindowId::Exam;
        QTest::newRow("exam 3 running") << 3 << 0 << false << WindowId::Exam;
        QTest::newRow("wrong answers of exam 1") << 1 << 1 << true << WindowId::WrongAnswers1;
        QTest::newRow("wrong answers of exam 2") << 2 << 2 << true << WindowId::WrongAnswers2;
        QTest::newRow("wrong answers of exam 3") << 3 << 3 << true << WindowId::WrongAnswers3;
        QTest::newRow("review window not open") << 22 << 0 << false << WindowId::Main;
        QTest::newRow("wrong-answer window not open") << 3 << 3 << false << WindowId::Main;
        QTest::newRow("nothing under way") << 0 << 0 << false << WindowId::Main;
    }
    void returnShowsTheWindowTheGlobalsPointTo()
    {
        QFETCH(int, activeExam);
        QFETCH(int, wrongAnswerExam);
        QFETCH(bool, standIns);
        QFETCH(WindowId, expected);
        QImage(pattern({60, 60})).save(QStringLiteral("picture.png"));
        if (standIns)
            registerStandIns();
        WindowDirectory &windows = m_program->app.windows();

        // The caller: the exam window while an exam runs, a stand-in that shows in its place, or the main window.
        WindowId caller = WindowId::Main;
        if (activeExam >= 1 && activeExam <= 3) {
            startExam(activeExam, [](int) { return QStringLiteral("picture.png"); });
            caller = WindowId::Exam;
        }
        const int question = caller == WindowId::Exam ? examId() : 0;
        globals().activeExam = activeExam;
        globals().wrongAnswerExam = wrongAnswerExam;
        if (standIns) {
            QVERIFY(showInstead(windows, expected, caller));
            caller = expected;
        }
        globals().exhibitPath = QStringLiteral("picture.png");
        QVERIFY(showInstead(windows, WindowId::ExhibitViewer, caller));
        QVERIFY(!visible(caller));

        click(WindowId::ExhibitViewer, QStringLiteral("Command1"));
        QVERIFY(visible(expected));
        QVERIFY(!visible(WindowId::ExhibitViewer));
        if (expected == WindowId::Exam)
            QCOMPARE(examId(), question);
        else
            QVERIFY(!visible(WindowId::Exam));
    }

    void thePictureShowsAtItsOwnSizeFromTheTopLeft_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller than the window") << QStringLiteral("small.png") << QSize(300, 200);
        QTest::newRow("larger than the window") << QStringLiteral("large.png") << QSize(2600, 2100);
        QTest::newRow("larger, read in part") << QStringLiteral("large.jpg") << QSize(2600, 2100);
    }
    void thePictureShowsAtItsOwnSizeFromTheTopLeft()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QVERIFY(pattern(size).save(name));
        startExam(1, [&](int) { return name; });
        openFromExam();
        QVERIFY(visible(WindowId::ExhibitViewer));
        QVERIFY(!visible(WindowId::Exam));
        QWidget *viewer = window(WindowId::ExhibitViewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Exhibit"));
        QVERIFY(viewer->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(child<QPushButton>(viewer, QStringLiteral("Command1"))->text(), QStringLiteral("&Return"));

        // The pixmap holds all that can be seen and no more than the picture: never scaled.
        const QSize held = picture()->pixmap().size();
        const QSize area = picture()->size();
        QVERIFY(held.width() <= size.width() && held.height() <= size.height());
        QVERIFY(held.width() >= qMin(size.width(), area.width()) && held.height() >= qMin(size.height(), area.height()));

        const QImage shot = picture()->grab().toImage();
        for (int y = 25; y < qMin(size.height(), area.height()); y += 100)
            for (int x = 25; x < qMin(size.width(), area.width()); x += 100) {
                QVERIFY2(near(shot.pixelColor(x, y), patternAt(x, y)), qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
                QVERIFY2(near(shot.pixelColor(x + 50, y), patternAt(x + 50, y)), qPrintable(QStringLiteral("at %1, %2").arg(x + 50).arg(y)));
            }
        QVERIFY(near(shot.pixelColor(3, 3), Qt::green));
        if (size.width() < area.width()) // beyond a small picture: the area's own background
            QCOMPARE(shot.pixelColor(size.width() + 10, 5), picture()->palette().color(QPalette::Window));
    }

    void aFileThatCannotBeShownIsNamedAndTheCallerStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<QString>("reason");
        const QByteArray png = pngBytes(pattern({200, 200}));
        QTest::newRow("missing") << QStringLiteral("absent.png") << QByteArray() << QStringLiteral("was not found");
        QTest::newRow("blank name") << QStringLiteral(" ") << QByteArray() << QStringLiteral("was not found");
        QTest::newRow("empty") << QStringLiteral("empty.png") << QByteArray("") << QStringLiteral("is empty");
        QTest::newRow("not a picture") << QStringLiteral("notes.png") << QByteArray("Notes, not a picture.")
                                       << QStringLiteral("could not be read as a picture");
        QTest::newRow("damaged") << QStringLiteral("damaged.png") << png.left(png.size() / 2)
                                 << QStringLiteral("could not be read as a picture");
        // A header that promises more pixels than may be held; the pixels are never read.
        QTest::newRow("too large") << QStringLiteral("huge.ppm") << QByteArray("P6\n6000 6000\n255\n").append(300, '\x7f')
                                   << QStringLiteral("too large to show");
    }
    void aFileThatCannotBeShownIsNamedAndTheCallerStays()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        if (!content.isNull())
            writeFile(name, content);
        startExam(2, [&](int) { return name; });
        const int question = examId();

        openFromExam();
        QCOMPARE(*globals().exhibitPath, name);
        const FakePrompts::Shown message = m_program->fakes.prompts.shown().last();
        QCOMPARE(message.kind, FakePrompts::Shown::Message);
        QVERIFY(message.title.isEmpty()); // the program's name
        QVERIFY2(message.text.contains(QStringLiteral("\"%1\"").arg(name)), qPrintable(message.text));
        QVERIFY2(message.text.contains(reason), qPrintable(message.text));
        QVERIFY(visible(WindowId::Exam));
        QVERIFY(!window(WindowId::ExhibitViewer));
        QCOMPARE(examId(), question);

        // Each opening reads the file again: once it is a picture, it shows.
        QFile::remove(name);
        QVERIFY(filled(Qt::red).save(name, "PNG"));
        openFromExam();
        QVERIFY(visible(WindowId::ExhibitViewer));
        QVERIFY(!visible(WindowId::Exam));
        QCOMPARE(seen(5, 5), QColor(Qt::red));
    }

    // The viewer is closed at each Return, by the button or the frame, and
    // reads the picture of the question on screen at the next opening.
    void eachOpeningShowsThePictureOfTheQuestionOnScreen()
    {
        QVERIFY(filled(Qt::red).save(QStringLiteral("odd.png")));
        QVERIFY(filled(Qt::blue).save(QStringLiteral("even.png")));
        startExam(3, [](int id) { return id % 2 ? QStringLiteral("odd.png") : QStringLiteral("even.png"); });
        const int first = examId();
        const QColor firstColour = first % 2 ? QColor(Qt::red) : QColor(Qt::blue);

        openFromExam();
        QCOMPARE(seen(5, 5), firstColour);
        window(WindowId::ExhibitViewer)->close();
        QVERIFY(visible(WindowId::Exam));
        QVERIFY(!visible(WindowId::ExhibitViewer));
        QCOMPARE(examId(), first);

        for (int i = 0; i < 60 && examId() % 2 == first % 2; ++i)
            click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        QVERIFY(examId() % 2 != first % 2);
        openFromExam();
        QVERIFY(seen(5, 5) != firstColour);
        click(WindowId::ExhibitViewer, QStringLiteral("Command1"));
        QVERIFY(visible(WindowId::Exam));
    }
};

QTEST_MAIN(TestExhibitViewer)
#include "tst_exhibitviewer.moc"
