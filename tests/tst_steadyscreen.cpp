// The exam window's top line stands still: the question number reaching two
// digits and the pause caption changing move no control.
#include "core/exam/ExamSession.h"
#include "support/ProgramFixture.h"

#include <QTest>

// Checks four controls of the exam window's top line: the review mark, the pause caption, a label
// and the clock.
class TestSteadyScreen : public QObject
{
    Q_OBJECT

private slots:
    void theTopLineDoesNotMove()
    {
        ProgramFixture program;
        program.bank.addMixedQuestions(1, 1, 60, [](int) { return QVariant(); });
        program.bank.addTestInformation();
        program.startExam(1);
        program.fakes.prompts.clear();
        QWidget *exam = program.window(WindowId::Exam);
        // A fixed window size, so both measurements are taken on the same layout.
        exam->resize(1024, 768);
        const auto places = [&] {
            QList<QRect> rects;
            for (const char *name : {"chkMarkForReview", "LblPause", "Label1", "lblClock"})
                rects << program.control<QWidget>(WindowId::Exam, QString::fromLatin1(name))->geometry();
            return rects;
        };
        // Lets pending layout events run before the first measurement, so a late layout is not
        // taken for a move.
        QCoreApplication::processEvents();
        const QList<QRect> before = places();
        program.click(WindowId::Exam, QStringLiteral("LblPause"));
        // Nine Next clicks from question 1 reach question 10, the first two-digit number.
        for (int n = 1; n < 10; ++n)
            program.click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        QCOMPARE(program.app.flow().session()->questionNumber(), 10);
        QCoreApplication::processEvents();
        // The two lists are compared rect by rect in order, so any shift or resize of any of the
        // four controls fails.
        QCOMPARE(places(), before);
    }
};

// QTEST_MAIN builds a full QApplication, which the exam window's widgets need.
QTEST_MAIN(TestSteadyScreen)
#include "tst_steadyscreen.moc"
