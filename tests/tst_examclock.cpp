// The clocks: the exam window's countdown with its pause and time-out, and the
// elapsed clock of the other windows.
#include "core/exam/ExamSession.h"
#include "core/exam/TickClock.h"
#include "gui/kit/ClockDisplay.h"
#include "support/ProgramFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Each test gets a fresh ProgramFixture from init and must end without any prompt the fixture did
// not expect.
class TestExamClock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    // The countdown belongs to the exam under way, not to its window.
    TickClock &clock() { return m_program->app.flow().session()->clock(); }
    QString clockText() { return m_program->control<QLabel>(WindowId::Exam, QStringLiteral("lblClock"))->text(); }
    // The countdown's timer is found as a child of the clock by its object name.
    QTimer *timer() { return child<QTimer>(&clock(), QStringLiteral("Timer1")); }
    QPushButton *pauseLabel() { return m_program->control<QPushButton>(WindowId::Exam, QStringLiteral("LblPause")); }
    // Drives the clock by calling tick directly, so tests need not wait a real second per tick.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            clock().tick();
    }

    // Adds sixty questions and starts exam 1. A failed check here returns only from this helper,
    // not from the calling test.
    void startExam()
    {
        m_program->bank.addQuestions(1, 1, 60);
        m_program->startExam(1);
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(m_program->app.flow().session());
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        // The prompt check runs while the fixture still exists, before it is freed below.
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void theDisplayIsHoursMinutesSeconds_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00:00");
        // 90 * 60 - 1 = 5399 seconds is one tick into an exam.
        QTest::newRow("first tick of an exam") << qint64(5399) << QStringLiteral("01:29:59");
        QTest::newRow("an hour") << qint64(3600) << QStringLiteral("01:00:00");
        QTest::newRow("just under") << qint64(3599) << QStringLiteral("00:59:59");
        // 32768 = 9 × 3600 + 6 × 60 + 8.
        QTest::newRow("past nine hours") << qint64(32768) << QStringLiteral("09:06:08");
        // 360000 seconds are 100 hours, so the hours are not cut to two digits.
        QTest::newRow("more than 99 hours") << qint64(360000) << QStringLiteral("100:00:00");
    }
    void theDisplayIsHoursMinutesSeconds()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, shown);
        QCOMPARE(TickClock::format(seconds), shown);
    }

    void theCountdownShowsTheTimeLeftTickByTick()
    {
        startExam();
        // Before the first tick the label still shows its starting text.
        QCOMPARE(clockText(), QStringLiteral("ClockDisplay"));
        QCOMPARE(timer()->interval(), 1000);
        QCOMPARE(timer()->timerType(), Qt::PreciseTimer);
        QVERIFY(timer()->isActive());
        QCOMPARE(m_program->control<QLabel>(WindowId::Exam, QStringLiteral("lblClock"))->accessibleDescription(),
                 QStringLiteral("Time left"));

        // The exam starts with 90 minutes, 5400 seconds.
        QCOMPARE(clock().secondsLeft(), qint64(90 * 60));
        ticks(1);
        QCOMPARE(clockText(), QStringLiteral("01:29:59"));
        QCOMPARE(clock().secondsLeft(), qint64(90 * 60 - 1));
        // 1 + 1799 = 1800 ticks leave 3600 seconds.
        ticks(1799);
        QCOMPARE(clockText(), QStringLiteral("01:00:00"));
        ticks(1);
        QCOMPARE(clockText(), QStringLiteral("00:59:59"));
    }

    void theRealTimerTicksOncePerSecond()
    {
        startExam();
        // Waits up to ten seconds for one real tick of the 1000 ms timer.
        QTRY_COMPARE_WITH_TIMEOUT(clockText(), QStringLiteral("01:29:59"), 10000);
    }

    void theLastTickShowsZeroAndScoresTheLastMarks()
    {
        startExam();
        // 5399 ticks leave one second.
        ticks(5399);
        QVERIFY(m_program->isVisible(WindowId::Exam));
        // Text1 shows the current question's ID, so its marks can be read back after the time-out.
        const int id = m_program->control<QLineEdit>(WindowId::Exam, QStringLiteral("Text1"))->text().toInt();
        // Choice 1 is the key of every question here.
        m_program->control<QRadioButton>(WindowId::Exam, QStringLiteral("Option1"))->click();
        // The last tick stops the timer, closes the exam window and opens the score sheet, and the
        // choice clicked just before it is stored.
        ticks(1);
        QCOMPARE(clockText(), QStringLiteral("00:00:00"));
        QVERIFY(!timer()->isActive());
        QVERIFY(!m_program->isVisible(WindowId::Exam));
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        QCOMPARE(m_program->bank.marks(1, id), QStringLiteral("1000"));
        QCOMPARE(m_program->control<QLabel>(WindowId::ScoreSheet, QStringLiteral("lblScoreObtained"))->text(),
                 QStringLiteral("16/1000"));
    }

    void aTimeOutClosesTheAnswerOrExhibitStillOnScreen()
    {
        startExam();
        m_program->control<QPushButton>(WindowId::Exam, QStringLiteral("Command1"))->click(); // Show Answer Now !
        QVERIFY(m_program->isVisible(WindowId::ShowAnswer));
        QVERIFY(!m_program->isVisible(WindowId::Exam));
        // 5400 ticks are the full 90 minutes.
        ticks(5400); // the countdown runs on behind the answer
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        // Windows closed at time-out are deleted by posted deferred-delete events, so these are
        // delivered before checking that the windows are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_program->window(WindowId::ShowAnswer));
        QVERIFY(!m_program->window(WindowId::ExhibitViewer));
    }

    void pauseStopsTheTicksAndRestartGoesOn()
    {
        startExam();
        // 3600 ticks leave 1800 seconds.
        ticks(3600);
        QCOMPARE(clockText(), QStringLiteral("00:30:00"));
        QTest::mouseClick(pauseLabel(), Qt::LeftButton);
        QCOMPARE(pauseLabel()->text(), QStringLiteral("Restart Timer"));
        QVERIFY(!timer()->isActive());
        // The 1200 ms wait is longer than one 1000 ms interval.
        QTest::qWait(1200); // no tick comes while paused
        QCOMPARE(clockText(), QStringLiteral("00:30:00"));

        // The keyboard works the label as a button.
        pauseLabel()->setFocus();
        // Space on a focused QPushButton clicks it, which toggles the pause off.
        QTest::keyClick(pauseLabel(), Qt::Key_Space);
        QCOMPARE(pauseLabel()->text(), QStringLiteral("Pause Timer"));
        QVERIFY(timer()->isActive());
        ticks(1);
        QCOMPARE(clockText(), QStringLiteral("00:29:59"));
    }

    void theExamEndsAsUsualWhilePaused()
    {
        startExam();
        QTest::mouseClick(pauseLabel(), Qt::LeftButton);
        // Ending while paused still reaches the score sheet, and the timer stays stopped.
        m_program->endExam();
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        QVERIFY(!timer()->isActive());
    }

    void theCountdownRunsOnWhileTheExamWindowIsHidden()
    {
        startExam();
        // Hiding the window leaves the timer running, and the pause below is made while the window
        // is hidden.
        m_program->app.windows().hide(WindowId::Exam);
        QVERIFY(timer()->isActive());
        QTest::mouseClick(pauseLabel(), Qt::LeftButton); // a pause lasts across hiding too
        m_program->app.windows().show(WindowId::Exam);
        QVERIFY(!timer()->isActive());
        QCOMPARE(pauseLabel()->text(), QStringLiteral("Restart Timer"));
    }

    void anElapsedClockCountsUpWithoutLimitOrEnd()
    {
        QWidget owner;
        TickClock elapsed(TickClock::Kind::Elapsed, 1, &owner); // the total is a countdown's only
        QLabel *display = clockDisplay(elapsed, &owner);
        QCOMPARE(display->text(), QStringLiteral("ClockDisplay"));
        QCOMPARE(display->accessibleDescription(), QStringLiteral("Time elapsed"));
        // timeUp is counted to show that an elapsed clock never fires it.
        QSignalSpy ended(&elapsed, &TickClock::timeUp);
        elapsed.tick();
        QCOMPARE(display->text(), QStringLiteral("00:00:01"));
        // 32767 more ticks bring the total to 32768 seconds, the same value as in the display
        // table.
        for (int i = 1; i < 32768; ++i)
            elapsed.tick();
        QCOMPARE(display->text(), QStringLiteral("09:06:08"));
        QCOMPARE(elapsed.elapsedSeconds(), qint64(32768));
        QCOMPARE(ended.count(), 0);
    }
};

QTEST_MAIN(TestExamClock)
#include "tst_examclock.moc"
