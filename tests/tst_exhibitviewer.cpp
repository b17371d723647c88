// The exhibit viewer: the picture named by diagram1 at its own size from the
// top-left corner, a message naming any file it cannot show, and Return to the
// window that asked for it, or to the main window when that one is gone.
#include "core/db/ExhibitPath.h"
#include "gui/app/ExamFlow.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <sys/stat.h>

#include <functional>

namespace {

// The windows with an Exhibit button.
enum class Caller { ExamWindow, ShowAnswer, Review, WrongAnswers };

// A 50-pixel checkerboard of red and blue with a green 10 x 10 corner at the
// top left: any scaling or shifting changes what is seen at a point.
QColor patternAt(int x, int y)
{
    // The 10 x 10 green block is what pins the picture to the top-left corner: if it were shifted
    // or scaled, the pixel at 3, 3 would be red instead of green.
    if (x < 10 && y < 10)
        return Qt::green;
    // Each 50-pixel square takes its colour from the parity of its column plus its row. For
    // example, (25, 25) gives 0 + 0, even, so red, and (75, 25) gives 1 + 0, odd, so blue. Points
    // 50 apart across therefore always differ in colour.
    return (x / 50 + y / 50) % 2 == 0 ? Qt::red : Qt::blue;
}

// The image is built pixel by pixel through patternAt, so any point of the picture can later be
// compared with patternAt at the same coordinates.
QImage pattern(const QSize &size)
{
    // RGB32 has no alpha channel, so the colours saved are exactly those set.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, patternAt(x, y).rgb());
    return image;
}

// This is a 120 x 80 picture of one colour, which tests read at 5, 5 to tell which file the viewer
// opened.
QImage filled(const QColor &colour)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Close enough for a picture that went through a lossy format.
bool near(const QColor &a, const QColor &b)
{
    // The tolerance is 60 on each channel. Pure red and pure blue differ by 255 in two channels,
    // so a wrong square always fails while JPEG noise passes.
    return qAbs(a.red() - b.red()) < 60 && qAbs(a.green() - b.green()) < 60 && qAbs(a.blue() - b.blue()) < 60;
}

// If a QVERIFY here fails, it returns from this helper only. The failure is recorded, but the
// calling test runs on.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A short write counts as a failure, because write() returns the number of bytes actually
    // written.
    QCOMPARE(file.write(bytes), bytes.size());
}

// The PNG is encoded in memory rather than to a file, so a data row can cut the bytes in half to
// make a damaged picture.
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Declaring these metatypes lets the enums serve as QTest data columns read back with QFETCH.
Q_DECLARE_METATYPE(WindowId)
Q_DECLARE_METATYPE(Caller)

class TestExhibitViewer : public QObject
{
    Q_OBJECT

private:
    // A new fixture is made in init and destroyed in cleanup, so each test function and each data
    // row starts from a fresh program.
    std::unique_ptr<ProgramFixture> m_program;

    // This reads the ID of the question on screen from the exam window's Text1 field. A field that
    // does not hold a number reads as 0.
    int examId() { return m_program->control<QLineEdit>(WindowId::Exam, QStringLiteral("Text1"))->text().toInt(); }
    QLabel *picture() { return m_program->control<QLabel>(WindowId::ExhibitViewer, QStringLiteral("Picture1")); }
    // grab() renders the label as it is displayed, so the colour checked is what appears on
    // screen, not a pixel of the file.
    QColor seen(int x, int y) { return picture()->grab().toImage().pixelColor(x, y); }

    // 60 questions of the exam, key choice 1 and no marks, whose diagram1 (in
    // the answer sheet and the key) is given by their ID.
    void addExam(int exam, const std::function<QVariant(int)> &diagram)
    {
        m_program->bank.addQuestions(exam, 1, 60);
        // QString::arg replaces every %1, so exam 3 gives the tables exam3 and exam33. Both the
        // diagram value and the ID are bound as parameters.
        for (int id = 1; id <= 60; ++id)
            for (const QString &table : {QStringLiteral("exam%1"), QStringLiteral("exam%1%1")})
                m_program->bank.exec(QStringLiteral("UPDATE %1 SET diagram1 = ? WHERE ID = ?").arg(table.arg(exam)),
                                     {diagram(id), id});
    }

    // The exam, started through the menu.
    void startExam(int exam, const std::function<QVariant(int)> &diagram)
    {
        // A failed QVERIFY in startExam returns from the helper only, and the test continues.
        addExam(exam, diagram);
        m_program->startExam(exam);
        QVERIFY(m_program->isVisible(WindowId::Exam));
    }

    void openFromExam()
    {
        // The Picture1 button must be visible before it is clicked; otherwise the click would not
        // test what a person can actually do.
        QVERIFY(m_program->control<QWidget>(WindowId::Exam, QStringLiteral("Picture1"))->isVisible());
        m_program->click(WindowId::Exam, QStringLiteral("Picture1"));
    }

    // Reaches a window of the kind given as a person does, on exam n whose
    // every question shows picture.png. Gives the window reached.
    WindowId reach(Caller caller, int exam)
    {
        // Every question names the same file, whatever its ID, so the route taken to the window
        // cannot change which picture is shown.
        const auto picture = [](int) { return QStringLiteral("picture.png"); };
        WindowId id = WindowId::Main;
        switch (caller) {
        case Caller::ExamWindow:
            startExam(exam, picture);
            id = WindowId::Exam;
            break;
        case Caller::ShowAnswer:
            startExam(exam, picture);
            // On the exam window, Command1 leads to the show-answer window, and that window is the
            // one returned.
            m_program->click(WindowId::Exam, QStringLiteral("Command1"));
            id = WindowId::ShowAnswer;
            break;
        case Caller::Review:
            addExam(exam, picture);
            // The menu action name is built from the exam number; exam 2, for example, triggers
            // menuFileSubExam2.
            m_program->control<QAction>(WindowId::Main, QStringLiteral("menuFileSubExam%1").arg(exam))->trigger();
            id = reviewWindowId(exam);
            break;
        case Caller::WrongAnswers:
            addExam(exam, picture); // unanswered, so every drawn question is a wrong answer
            // The recursive query counts from 1 to 60 and inserts the rows (1, 1) through (60,
            // 60). Every question is thus drawn, in ID order, with sl_no equal to the ID.
            m_program->bank.exec(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)"
                               " INSERT INTO tblRandom (sl_no, ID) SELECT i, i FROM n"));
            // Ending the stored exam opens the score sheet, and its CmdAnswers button then opens
            // the wrong-answer window for that exam.
            m_program->endStoredExam(exam);
            m_program->click(WindowId::ScoreSheet, QStringLiteral("CmdAnswers"));
            id = wrongAnswerWindowId(exam);
            break;
        }
        return id;
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        // Any prompt the test did not arrange fails it, with the prompts listed in the message.
        // The fixture is reset only after this check.
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void returnGoesBackToTheWindowThatAsked_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<int>("exam");
        QTest::addColumn<WindowId>("expected");
        QTest::newRow("exam window, exam 1") << Caller::ExamWindow << 1 << WindowId::Exam;
        QTest::newRow("exam window, exam 2") << Caller::ExamWindow << 2 << WindowId::Exam;
        QTest::newRow("exam window, exam 3") << Caller::ExamWindow << 3 << WindowId::Exam;
        // A Return from the exhibit opened on the show-answer window lands on the exam, not on the
        // show-answer window, which must stay hidden.
        QTest::newRow("show-answer window: on to the exam") << Caller::ShowAnswer << 2 << WindowId::Exam;
        QTest::newRow("review of exam 1") << Caller::Review << 1 << WindowId::Review1;
        QTest::newRow("review of exam 2") << Caller::Review << 2 << WindowId::Review2;
        QTest::newRow("review of exam 3") << Caller::Review << 3 << WindowId::Review3;
        QTest::newRow("wrong answers of exam 1") << Caller::WrongAnswers << 1 << WindowId::WrongAnswers1;
        QTest::newRow("wrong answers of exam 2") << Caller::WrongAnswers << 2 << WindowId::WrongAnswers2;
        QTest::newRow("wrong answers of exam 3") << Caller::WrongAnswers << 3 << WindowId::WrongAnswers3;
    }
    void returnGoesBackToTheWindowThatAsked()
    {
        QFETCH(Caller, caller);
        QFETCH(int, exam);
        QFETCH(WindowId, expected);
        // The picture is saved in the current folder under the relative name that every question
        // gives.
        QVERIFY(pattern({60, 60}).save(QStringLiteral("picture.png")));

        const WindowId clicked = reach(caller, exam);
        QVERIFY(m_program->isVisible(clicked));
        QVERIFY(m_program->control<QWidget>(clicked, QStringLiteral("Picture1"))->isVisible());
        // The question is read before the click so that, after Return, the exam can be checked to
        // show the same question. It is 0 when there is no exam window, and in that case it is
        // never compared.
        const int question = m_program->window(WindowId::Exam) ? examId() : 0;
        m_program->click(clicked, QStringLiteral("Picture1"));
        QVERIFY(m_program->isVisible(WindowId::ExhibitViewer));
        // The label's accessible description carries the file name it shows.
        QCOMPARE(picture()->accessibleDescription(), QStringLiteral("picture.png"));
        QVERIFY(!m_program->isVisible(clicked));
        QVERIFY(!m_program->isVisible(WindowId::Main));

        m_program->click(WindowId::ExhibitViewer, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(expected));
        // After Return, window() finds no viewer, so the viewer is destroyed and not just hidden.
        QVERIFY(!m_program->window(WindowId::ExhibitViewer));
        QVERIFY(!m_program->isVisible(WindowId::Main));
        if (expected == WindowId::Exam)
            QCOMPARE(examId(), question);
        else
            QVERIFY(!m_program->isVisible(WindowId::Exam));
        // This check applies only to the show-answer row, where the window clicked and the window
        // returned to differ.
        if (clicked != expected)
            QVERIFY(!m_program->isVisible(clicked));
    }

    // A window that no longer exists is not made for Return: the main window takes its place.
    void returnGoesToTheMainWindowWhenTheWindowNamedIsGone_data()
    {
        QTest::addColumn<WindowId>("named");
        QTest::newRow("review window never opened") << WindowId::Review2;
        QTest::newRow("no wrong-answer window") << WindowId::WrongAnswers3;
        QTest::newRow("no exam window") << WindowId::Exam;
    }
    void returnGoesToTheMainWindowWhenTheWindowNamedIsGone()
    {
        QFETCH(WindowId, named);
        QVERIFY(pattern({60, 60}).save(QStringLiteral("picture.png")));
        // The flow is asked directly for the viewer, naming a window that was never created in
        // this fixture, so no route through the program is needed.
        m_program->app.flow().showExhibit(QStringLiteral("picture.png"), WindowId::Main, named);
        QVERIFY(m_program->isVisible(WindowId::ExhibitViewer));
        QVERIFY(!m_program->isVisible(WindowId::Main));

        m_program->click(WindowId::ExhibitViewer, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(!m_program->window(WindowId::ExhibitViewer));
        // Return leaves the named window uncreated rather than building it.
        QVERIFY(!m_program->window(named));
    }

    void thePictureShowsAtItsOwnSizeFromTheTopLeft_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller than the window") << QStringLiteral("small.png") << QSize(300, 200);
        QTest::newRow("larger than the window") << QStringLiteral("large.png") << QSize(2600, 2100);
        // JPEG is lossy, which is why pixel checks go through near(). The size check accepts a
        // pixmap that holds only part of this picture.
        QTest::newRow("larger, read in part") << QStringLiteral("large.jpg") << QSize(2600, 2100);
    }
    void thePictureShowsAtItsOwnSizeFromTheTopLeft()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // save() picks the format from the suffix, so large.jpg is written as JPEG and the other
        // rows as PNG.
        QVERIFY(pattern(size).save(name));
        startExam(1, [&](int) { return name; });
        openFromExam();
        QVERIFY(m_program->isVisible(WindowId::ExhibitViewer));
        QVERIFY(!m_program->isVisible(WindowId::Exam));
        QWidget *viewer = m_program->window(WindowId::ExhibitViewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Exhibit"));
        QVERIFY(viewer->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(child<QPushButton>(viewer, QStringLiteral("Command1"))->text(), QStringLiteral("&Return"));

        // The pixmap holds all that can be seen and no more than the picture: never scaled.
        const QSize held = picture()->pixmap().size();
        const QSize area = picture()->size();
        // For small.png in a larger area, both bounds meet, so the pixmap must be exactly 300 x
        // 200.
        QVERIFY(held.width() <= size.width() && held.height() <= size.height());
        QVERIFY(held.width() >= qMin(size.width(), area.width())
                && held.height() >= qMin(size.height(), area.height()));

        const QImage shot = picture()->grab().toImage();
        // The samples start at 25 and step by 100 within the part both the picture and the label
        // cover. With the x + 50 point, each row reads the centres of a red square and a blue one,
        // for example (25, 25) red and (75, 25) blue.
        for (int y = 25; y < qMin(size.height(), area.height()); y += 100)
            for (int x = 25; x < qMin(size.width(), area.width()); x += 100) {
                QVERIFY2(near(shot.pixelColor(x, y), patternAt(x, y)),
                         qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
                QVERIFY2(near(shot.pixelColor(x + 50, y), patternAt(x + 50, y)),
                         qPrintable(QStringLiteral("at %1, %2").arg(x + 50).arg(y)));
            }
        // Green at 3, 3 shows the picture starts at the label's top-left pixel and is not scaled.
        QVERIFY(near(shot.pixelColor(3, 3), Qt::green));
        // For the 300-pixel picture, column 310 lies past its right edge and must show the
        // palette's Window colour exactly.
        if (size.width() < area.width()) // beyond a small picture: the area's own background
            QCOMPARE(shot.pixelColor(size.width() + 10, 5), picture()->palette().color(QPalette::Window));
    }

    // A picture larger than the window is reached in every part by the keys
    // alone: the arrows, Page Down, End and Home scroll it; Fit to Window
    // shows it whole, the zoom keys scale it and Ctrl+0 shows its own size.
    void aLargePictureScrollsAndZoomsByKeys()
    {
        const QSize size(2600, 2100);
        QVERIFY(pattern(size).save(QStringLiteral("large.png")));
        startExam(1, [](int) { return QStringLiteral("large.png"); });
        openFromExam();
        QWidget *viewer = m_program->window(WindowId::ExhibitViewer);
        // The viewer is activated and the test waits for it, because key clicks only reach a
        // widget in the active window.
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        auto *area = m_program->control<QScrollArea>(WindowId::ExhibitViewer, QStringLiteral("pictureArea"));
        // On opening, focus lands on the scroll area, so the arrow keys act on the picture without
        // a Tab.
        QCOMPARE(QApplication::focusWidget(), area);
        QCOMPARE(area->accessibleName(), QStringLiteral("Exhibit picture"));
        // The tab order runs from the picture through the zoom buttons to Return.
        QCOMPARE(m_program->tabStops(WindowId::ExhibitViewer),
                 QStringLiteral("pictureArea cmdFit cmdZoomIn cmdZoomOut cmdActualSize Command1"));
        QCOMPARE(picture()->pixmap().size(), size); // the whole picture, at its own size
        QScrollBar *down = area->verticalScrollBar();
        QScrollBar *across = area->horizontalScrollBar();
        // Both maxima are above zero, which confirms the picture exceeds the viewport in both
        // directions before any key is tested.
        QVERIFY(down->maximum() > 0 && across->maximum() > 0);

        QTest::keyClick(area, Qt::Key_Down);
        QVERIFY(down->value() > 0);
        QTest::keyClick(area, Qt::Key_Right);
        QVERIFY(across->value() > 0);
        // The position after the arrow is recorded so Page Down is measured from there.
        const int afterArrow = down->value();
        QTest::keyClick(area, Qt::Key_PageDown);
        QVERIFY(down->value() > afterArrow);
        QTest::keyClick(area, Qt::Key_End);
        QCOMPARE(down->value(), down->maximum());
        // The horizontal bar is set by hand, since End is checked only on the vertical one.
        across->setValue(across->maximum());
        // The bottom-right corner of the picture is on screen.
        const QPoint corner = picture()->mapTo(area->viewport(), QPoint(size.width() - 1, size.height() - 1));
        QVERIFY(area->viewport()->rect().contains(corner));
        QTest::keyClick(area, Qt::Key_Home);
        QCOMPARE(down->value(), 0);
        QCOMPARE(across->value(), 0);

        QTest::keyClick(area, Qt::Key_F, Qt::AltModifier);
        auto *fit = m_program->control<QPushButton>(WindowId::ExhibitViewer, QStringLiteral("cmdFit"));
        // QTRY_VERIFY polls until the condition holds or the default timeout runs out.
        QTRY_VERIFY(fit->isChecked()); // a mnemonic clicks a moment later
        const QSize fitted = picture()->pixmap().size();
        // Scroll bar maxima are never negative, so a sum of 0 means both bars have no range.
        QTRY_COMPARE(across->maximum() + down->maximum(), 0); // the scroll bars go once the area is laid out
        QVERIFY(fitted.width() <= area->viewport()->width() && fitted.height() <= area->viewport()->height());
        // The fitted picture fills the viewport along at least one side, within a pixel, while
        // staying inside it on both.
        QVERIFY(fitted.width() >= area->viewport()->width() - 1 || fitted.height() >= area->viewport()->height() - 1);

        // Ctrl+0 unchecks Fit and brings back the picture's own size, ready for the zoom steps
        // measured from it.
        QTest::keyClick(area, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(!fit->isChecked());
        QCOMPARE(picture()->pixmap().size(), size);
        QTest::keyClick(area, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(picture()->pixmap().width() < size.width());
        // Two zoom-in steps taken from the reduced size end wider than the picture's own width.
        QTest::keyClick(area, Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(area, Qt::Key_Equal, Qt::ControlModifier);
        QVERIFY(picture()->pixmap().width() > size.width());
        QCOMPARE(m_program->control<QPushButton>(WindowId::ExhibitViewer, QStringLiteral("Command1"))->text(),
                 QStringLiteral("&Return"));
        // Alt+R is the mnemonic of &Return. Like Alt+F, it clicks a moment later, hence the QTRY.
        QTest::keyClick(area, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(m_program->isVisible(WindowId::Exam));
    }

    void aFileThatCannotBeShownIsNamedAndTheCallerStays_data()
    {
        QTest::addColumn<QString>("name");
        // A null array writes no file, while QByteArray("") is not null, so it writes a file of
        // zero bytes.
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<QString>("reason");
        const QByteArray png = pngBytes(pattern({200, 200}));
        QTest::newRow("missing") << QStringLiteral("absent.png") << QByteArray() << QStringLiteral("was not found");
        // A name made only of a space is reported as not found, like an absent file.
        QTest::newRow("blank name") << QStringLiteral(" ") << QByteArray() << QStringLiteral("was not found");
        QTest::newRow("empty") << QStringLiteral("empty.png") << QByteArray("") << QStringLiteral("is empty");
        QTest::newRow("not a picture") << QStringLiteral("notes.png") << QByteArray("Notes, not a picture.")
                                       << QStringLiteral("could not be read as a picture");
        // The first half of a valid PNG is kept, so the header reads but the data ends early.
        QTest::newRow("damaged") << QStringLiteral("damaged.png") << png.left(png.size() / 2)
                                 << QStringLiteral("could not be read as a picture");
        // A header that promises more pixels than may be held; the pixels are never read.
        QTest::newRow("too large") << QStringLiteral("huge.ppm")
                                   << QByteArray("P6\n6000 6000\n255\n").append(300, '\x7f')
                                   << QStringLiteral("too large to show");
    }
    void aFileThatCannotBeShownIsNamedAndTheCallerStays()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // isNull, not isEmpty, separates "write nothing" from "write an empty file".
        if (!content.isNull())
            writeFile(name, content);
        startExam(2, [&](int) { return name; });
        const int question = examId();

        openFromExam();
        // Only the last prompt is checked, which is the one raised by this opening.
        const FakePrompts::Shown message = m_program->fakes.prompts.shown().last();
        QCOMPARE(message.kind, FakePrompts::Shown::Message);
        QVERIFY(message.title.isEmpty()); // the program's name
        // The message quotes the name as given; the missing row, for example, must contain
        // "absent.png" inside double quotes.
        QVERIFY2(message.text.contains(QStringLiteral("\"%1\"").arg(name)), qPrintable(message.text));
        QVERIFY2(message.text.contains(reason), qPrintable(message.text));
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->window(WindowId::ExhibitViewer));
        QCOMPARE(examId(), question);

        // Each opening reads the file again: once it is a picture, it shows.
        QFile::remove(name);
        // The format is given as PNG because names such as huge.ppm or a single space would
        // otherwise set the wrong format or none.
        QVERIFY(filled(Qt::red).save(name, "PNG"));
        openFromExam();
        QVERIFY(m_program->isVisible(WindowId::ExhibitViewer));
        QVERIFY(!m_program->isVisible(WindowId::Exam));
        // PNG is lossless, so the colour seen is compared exactly.
        QCOMPARE(seen(5, 5), QColor(Qt::red));
    }

    // Pictures are read from the bank's folder only, and only from regular
    // files: a pipe or device named like a picture is never opened.
    void aNameOutsideTheFolderOrNotAFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("absolute") << "absolute"
                                  << "absolute path";
        QTest::newRow("parent folder") << "parent"
                                       << "outside the folder";
        QTest::newRow("a link out") << "link"
                                    << "outside the folder";
        QTest::newRow("a pipe") << "fifo"
                                << "not a file";
        QTest::newRow("a folder") << "folder"
                                  << "not a file";
    }
    void aNameOutsideTheFolderOrNotAFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The temporary folder, with outside.png in it, is removed when the test function returns.
        QTemporaryDir elsewhere;
        const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("outside.png"));
        QVERIFY(filled(Qt::red).save(outside, "PNG"));
        QString name;
        if (kind == QLatin1String("absolute")) {
            name = outside;
        } else if (kind == QLatin1String("parent")) {
            // The name climbs one level through pics, which need not exist, and then one more. It
            // resolves to the parent of the current folder, where this copy is saved.
            QVERIFY(filled(Qt::red).save(QStringLiteral("../outside.png"), "PNG"));
            name = QStringLiteral("pics/../../outside.png");
        } else if (kind == QLatin1String("link")) {
            // A link inside the folder points to the picture in the temporary folder, so only
            // resolving the link shows it leads out.
            QVERIFY(QFile::link(outside, QStringLiteral("linked.png")));
            name = QStringLiteral("linked.png");
        } else if (kind == QLatin1String("fifo")) {
            // Opening a FIFO for reading blocks until a writer appears, so the viewer must refuse
            // the name without waiting on it.
            QCOMPARE(::mkfifo("pipe.png", 0600), 0);
            name = QStringLiteral("pipe.png");
        } else {
            // A folder named like a picture must be refused as not a file.
            QVERIFY(QDir().mkdir(QStringLiteral("folder.png")));
            name = QStringLiteral("folder.png");
        }
        startExam(1, [&](int) { return name; });
        openFromExam();
        const QString text = m_program->fakes.prompts.shown().last().text;
        QVERIFY2(text.contains(QStringLiteral("\"%1\"").arg(name)) && text.contains(reason), qPrintable(text));
        QVERIFY(!m_program->window(WindowId::ExhibitViewer));
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QFile::remove(QStringLiteral("../outside.png"));
    }

    // A file swapped after the name was checked: the open step itself neither
    // waits on a pipe nor follows a link out of the folder.
    void whatIsSwappedInAfterTheCheckIsRefusedWhenOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a pipe") << "fifo"
                                << "not a file";
        QTest::newRow("a link out") << "link"
                                    << "outside the folder";
        QTest::newRow("a picture") << "file"
                                   << "";
    }
    void whatIsSwappedInAfterTheCheckIsRefusedWhenOpened()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir elsewhere;
        const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("outside.png"));
        QVERIFY(filled(Qt::red).save(outside, "PNG"));
        QVERIFY(filled(Qt::red).save(QStringLiteral("e1.png"), "PNG"));
        // The name is checked while e1.png is still an ordinary picture, so the check itself
        // succeeds.
        const Result<QString> checked = bank::exhibitPathIn(QDir::currentPath(), QStringLiteral("e1.png"));
        QVERIFY(checked);
        // The checked file is then replaced with a pipe, a link out or another picture, so only
        // openExhibitFile can catch the change.
        QVERIFY(QFile::remove(QStringLiteral("e1.png")));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo("e1.png", 0600), 0);
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(outside, QStringLiteral("e1.png")));
        else
            QVERIFY(filled(Qt::blue).save(QStringLiteral("e1.png"), "PNG"));
        const Result<std::unique_ptr<QFile>> opened =
            bank::openExhibitFile(QDir::currentPath(), *checked, QStringLiteral("e1.png"));
        // The picture row has an empty reason, so success is expected, and the new blue PNG has a
        // non-zero size.
        if (reason.isEmpty()) {
            QVERIFY2(opened, qPrintable(opened.error()));
            QVERIFY((*opened)->size() > 0);
        } else {
            QVERIFY(!opened);
            QVERIFY2(opened.error().contains(reason), qPrintable(opened.error()));
        }
    }

    // Banks made on Windows name pictures in subfolders with "\".
    void aBackslashSeparatesFolders()
    {
        QVERIFY(QDir().mkdir(QStringLiteral("pics")));
        QVERIFY(filled(Qt::blue).save(QStringLiteral("pics/e1.png"), "PNG"));
        // On this system, the backslash name must reach pics/e1.png, shown by blue at 5, 5.
        startExam(1, [](int) { return QStringLiteral("pics\\e1.png"); });
        openFromExam();
        QVERIFY(m_program->isVisible(WindowId::ExhibitViewer));
        QCOMPARE(seen(5, 5), QColor(Qt::blue));
    }

    // The viewer is closed at each Return, by the button or the frame, and
    // reads the picture of the question on screen at the next opening.
    void eachOpeningShowsThePictureOfTheQuestionOnScreen()
    {
        QVERIFY(filled(Qt::red).save(QStringLiteral("odd.png")));
        QVERIFY(filled(Qt::blue).save(QStringLiteral("even.png")));
        // Odd IDs show red and even IDs blue, so the colour seen tells the question's parity.
        startExam(3, [](int id) { return id % 2 ? QStringLiteral("odd.png") : QStringLiteral("even.png"); });
        const int first = examId();
        const QColor firstColour = first % 2 ? QColor(Qt::red) : QColor(Qt::blue);

        openFromExam();
        QCOMPARE(seen(5, 5), firstColour);
        // close() stands for closing by the window frame; it must bring back the exam on the same
        // question, as Return does.
        m_program->window(WindowId::ExhibitViewer)->close();
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->isVisible(WindowId::ExhibitViewer));
        QCOMPARE(examId(), first);

        // At most 60 Next clicks are made until the parity changes, so the loop ends even if no
        // such question comes.
        for (int i = 0; i < 60 && examId() % 2 == first % 2; ++i)
            m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        QVERIFY(examId() % 2 != first % 2);
        openFromExam();
        // A different colour shows the picture was read again for the new question rather than
        // kept from the first opening.
        QVERIFY(seen(5, 5) != firstColour);
        m_program->click(WindowId::ExhibitViewer, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(WindowId::Exam));
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test. The moc include
// supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestExhibitViewer)
#include "tst_exhibitviewer.moc"
