// The size of the question texts: five steps from 100 % to 200 %, changed by
// Ctrl++ / Ctrl+= / Ctrl+- / Ctrl+0 in any question window, shared by every
// such window, a window opened later too, remembered for the user, and every
// control still on a 1024x768 screen at 200 %.
#include "core/exam/ExamSession.h"
#include "core/platform/UserSettings.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/TextSize.h"
#include "support/ProgramFixture.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

// Tests the size steps on their own, then the keys on the exam window, Show Answer, the stored
// setting and the screen fit.
class TestTextSize : public QObject
{
    Q_OBJECT

private:
    // Made afresh by init for each test and dropped in cleanup.
    std::unique_ptr<ProgramFixture> m_program;

    // The question box's size against the 9.75 points it has at 100 %.
    int shownPercent(WindowId id, const char *box = "text2(0)")
    {
        // The point size is turned back into a percent and rounded, so a fractional size still
        // matches its step. For example, 12.1875 points * 100 / 9.75 gives 125.
        return qRound(m_program->control<QTextEdit>(id, QString::fromLatin1(box))->font().pointSizeF() * 100 / 9.75);
    }

    static void press(QWidget *window, Qt::Key key, int times = 1)
    {
        // Each press holds Ctrl. Repeating lets a test push past an end of the range.
        for (int n = 0; n < times; ++n)
            QTest::keyClick(window, key, Qt::ControlModifier);
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        // A prompt that no test queued fails the test, and its text becomes the failure message.
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void stepsHoldAtBothEnds_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("by");
        QTest::addColumn<int>("expected");
        // The steps are 100, 125, 150, 175 and 200. One down from the smallest stays at 100.
        QTest::newRow("smaller than the smallest") << 100 << -1 << 100;
        QTest::newRow("one up") << 100 << 1 << 125;
        QTest::newRow("up to the largest") << 175 << 1 << 200;
        QTest::newRow("larger than the largest") << 200 << 1 << 200;
        // Nine steps down from 200 would be -25 %, but the result stops at 100.
        QTest::newRow("many down") << 200 << -9 << 100;
        // A stored 160 lies between steps and comes back as 150 even with no step taken.
        QTest::newRow("a stored size between steps") << 160 << 0 << 150;
        // A stored 900 is taken as the largest step, and one down from there gives 175.
        QTest::newRow("a stored size out of range") << 900 << -1 << 175;
    }

    void stepsHoldAtBothEnds()
    {
        QFETCH(int, from);
        QFETCH(int, by);
        QFETCH(int, expected);
        QCOMPARE(TextSize::stepped(from, by), expected);
    }

    void keysSizeQuestionChoicesAndFeedbackAndStopAtTheEnds()
    {
        m_program->app.settings().setExamOptions(ExamOptions{.studyMode = true});
        QWidget *exam = m_program->startActiveExam();
        QVERIFY(exam);
        press(exam, Qt::Key_Plus);
        QCOMPARE(shownPercent(WindowId::Exam), 125);
        // Key_Equal is the unshifted key that carries the plus sign, so Ctrl+= enlarges as Ctrl++
        // does.
        press(exam, Qt::Key_Equal); // Ctrl++ without Shift
        QCOMPARE(shownPercent(WindowId::Exam), 150);
        press(exam, Qt::Key_Minus);
        QCOMPARE(shownPercent(WindowId::Exam), 125);
        // Six more steps from 125 would reach 275, but the size stops at 200.
        press(exam, Qt::Key_Plus, 6);
        QCOMPARE(shownPercent(WindowId::Exam), 200);
        // text2(5) is a choice box, so the choices are scaled along with the question.
        QCOMPARE(shownPercent(WindowId::Exam, "text2(5)"), 200);
        const QLabel *feedback = m_program->control<QLabel>(WindowId::Exam, QStringLiteral("lblFeedback"));
        // The feedback label is not scaled from 9.75 points; at 200 % it is twice the form font.
        QCOMPARE(feedback->font().pointSizeF(), 2 * appstyle::formFont().pointSizeF());
        // A strike keeps the size, and the size keeps the strike.
        press(exam, Qt::Key_1);
        // Ctrl+1 struck choice 1, and Ctrl+- then takes 200 down to 175. The struck box must show
        // both the strike and 175.
        press(exam, Qt::Key_Minus);
        const QFont struck = m_program->control<QTextEdit>(WindowId::Exam, QStringLiteral("text2(1)"))->font();
        QVERIFY(struck.strikeOut());
        QCOMPARE(qRound(struck.pointSizeF() * 100 / 9.75), 175);
        // Ctrl+0 returns to 100 from any step.
        press(exam, Qt::Key_0);
        QCOMPARE(shownPercent(WindowId::Exam), 100);
        press(exam, Qt::Key_Minus);
        QCOMPARE(shownPercent(WindowId::Exam), 100);
        // The stored setting follows the keys, so the user keeps 100 here.
        QCOMPARE(m_program->app.settings().textSizePercent(), 100);
    }

    // Show Answer is made afresh at every request: it opens at the size
    // chosen on the exam window, and its keys change the exam window's too.
    void aWindowOpenedLaterShowsTheSizeChosen()
    {
        QWidget *exam = m_program->startActiveExam();
        QVERIFY(exam);
        // Three steps up from 100 reach 175, which is stored at once.
        press(exam, Qt::Key_Plus, 3);
        QCOMPARE(m_program->app.settings().textSizePercent(), 175);
        m_program->click(WindowId::Exam, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(WindowId::ShowAnswer));
        QCOMPARE(shownPercent(WindowId::ShowAnswer), 175);
        QCOMPARE(shownPercent(WindowId::ShowAnswer, "Text3"), 175); // the explanation
        // Makes Show Answer the active window, so the keys below go to it and not to the exam
        // window.
        QWidget *answer = m_program->activate(WindowId::ShowAnswer);
        QVERIFY(answer);
        press(answer, Qt::Key_0);
        QCOMPARE(shownPercent(WindowId::ShowAnswer), 100);
        // The size chosen on Show Answer reaches the exam window as well.
        QCOMPARE(shownPercent(WindowId::Exam), 100);
    }

    void theSizeIsRememberedForTheUser()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        {
            // Scoped so that these settings objects are destroyed before the file is opened again;
            // QSettings writes its changes when it is destroyed.
            UserSettings settings(std::make_unique<QSettings>(file, QSettings::IniFormat));
            TextSize size(settings);
            size.enlarge();
            // Two steps up from 100 give 150.
            size.enlarge();
        }
        UserSettings again(std::make_unique<QSettings>(file, QSettings::IniFormat));
        QCOMPARE(again.textSizePercent(), 150);
        // A new TextSize reads its start from the stored percent.
        QCOMPARE(TextSize(again).percent(), 150);
    }

    // At 200 % the texts scroll inside their boxes: no window asks for more
    // than the screen, so no button is pushed off it.
    void everyWindowFitsA1024x768ScreenAt200Percent()
    {
        // With the review screen on, ending the exam leads to the review screen that is measured
        // below.
        m_program->app.settings().setReviewScreen(true);
        m_program->bank.addQuestions(2, 1, 5);
        QWidget *exam = m_program->startActiveExam();
        QVERIFY(exam);
        // Four steps up from 100 reach 200.
        press(exam, Qt::Key_Plus, 4);
        const QSize screen(1024, 768);
        const auto fits = [&](WindowId id) {
            // minimumSizeHint is the smallest size the layout accepts. If it fits 1024x768, no
            // control has to sit off the screen.
            const QSize wanted = m_program->window(id)->minimumSizeHint();
            return wanted.width() <= screen.width() && wanted.height() <= screen.height();
        };
        QVERIFY(fits(WindowId::Exam));
        m_program->click(WindowId::Exam, QStringLiteral("Command1"));
        QVERIFY(fits(WindowId::ShowAnswer));
        m_program->click(WindowId::ShowAnswer, QStringLiteral("cmdEnd"));
        m_program->click(WindowId::Exam, QStringLiteral("cmdEndExam"));
        QVERIFY(m_program->isVisible(WindowId::ReviewScreen));
        QVERIFY(fits(WindowId::ReviewScreen));
        // Yes answers the prompt that ending from the review screen raises about the questions
        // still open.
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::Yes); // the open questions
        m_program->click(WindowId::ReviewScreen, QStringLiteral("cmdEndExam"));
        m_program->click(WindowId::ScoreSheet, QStringLiteral("CmdAnswers"));
        QVERIFY(m_program->isVisible(WindowId::WrongAnswers1));
        // Text1 is the question box of the first wrong-answer window, opened later and still at
        // 200.
        QCOMPARE(shownPercent(WindowId::WrongAnswers1, "Text1"), 200);
        QVERIFY(fits(WindowId::WrongAnswers1));
        m_program->control<QAction>(WindowId::Main, QStringLiteral("menuFileSubExam2"))->trigger();
        QVERIFY(m_program->isVisible(WindowId::Review2));
        QCOMPARE(shownPercent(WindowId::Review2), 200);
        QVERIFY(fits(WindowId::Review2));
    }
};

// The widgets under test need the full QApplication that QTEST_MAIN builds.
QTEST_MAIN(TestTextSize)
#include "tst_textsize.moc"
