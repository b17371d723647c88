// The exam window says when its timer is paused (the pause button keeping its
// size), asks with No as the default
// when closed by its frame, and the focus frame is drawn whole, in a message
// box's row of buttons as around the question and the choices.
#include "core/exam/ExamSession.h"
#include "support/ProgramFixture.h"

#include <QDialogButtonBox>
#include <QFocusFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TestConsistentScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    // Where the frame around the control with the focus is cut off by the
    // widget it is drawn in; nothing when it is whole.
    static QString cutFrame(QWidget *focused)
    {
        focused->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QFocusFrame *frame = focused->window()->findChild<QFocusFrame *>();
        if (!frame || !frame->isVisible())
            return QStringLiteral("no frame around %1").arg(focused->objectName());
        const QRect drawnIn = frame->parentWidget()->rect();
        if (!drawnIn.contains(frame->geometry()))
            return QStringLiteral("the frame around %1 is cut by %2")
                .arg(focused->objectName(), frame->parentWidget()->objectName());
        return {};
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void aPauseIsSaidOnTheExamWindowUntilTheTimerRunsAgain()
    {
        QVERIFY(m_program->startActiveExam());
        const QLabel *paused = m_program->control<QLabel>(WindowId::Exam, QStringLiteral("lblPaused"));
        QVERIFY(!paused->isVisible());
        auto *pause = m_program->control<QPushButton>(WindowId::Exam, QStringLiteral("LblPause"));
        const int unfocused = pause->sizeHint().height();
        m_program->click(WindowId::Exam, QStringLiteral("LblPause"));
        QVERIFY(paused->isVisible());
        QVERIFY(pause->hasFocus());
        QCOMPARE(pause->sizeHint().height(), unfocused); // its focus border moves nothing around it
        QCOMPARE(paused->text(), QStringLiteral("The timer is paused."));
        m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ")); // a move keeps the pause
        QVERIFY(paused->isVisible());
        m_program->click(WindowId::Exam, QStringLiteral("LblPause"));
        QVERIFY(!paused->isVisible());
    }

    void closingByTheFrameAsksWithNoAsTheDefault()
    {
        QWidget *exam = m_program->startActiveExam();
        QVERIFY(exam);
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::No);
        QVERIFY(!exam->close());
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        QCOMPARE(m_program->fakes.prompts.shown().constLast().byDefault, Prompts::Answer::No);
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->app.flow().session()->isFinished());
    }

    void theFocusFrameIsDrawnWhole()
    {
        QWidget *exam = m_program->startActiveExam();
        QVERIFY(exam);
        for (const char *name : {"text2(0)", "Option1", "Option4", "CmdNextQ", "cmdEndExam"})
            QCOMPARE(cutFrame(m_program->control<QWidget>(WindowId::Exam, QString::fromLatin1(name))), QString());

        // The buttons of a message box stand in a box no larger than they are.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Corvantis"), QStringLiteral("End the exam?"),
                        QMessageBox::Yes | QMessageBox::No, exam);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QCOMPARE(cutFrame(box.button(QMessageBox::No)), QString());
        QCOMPARE(cutFrame(box.button(QMessageBox::Yes)), QString());
    }
};

QTEST_MAIN(TestConsistentScreen)
#include "tst_consistentscreen.moc"
