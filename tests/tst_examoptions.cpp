// The exams a candidate shapes with the Exam Options: the dialog and its
// settings, the start road's texts, the count and the clock, shuffled
// choices across moves and a resume, study mode, and how the score sheet
// and the history tell the exam was taken.
#include "core/db/Database.h"
#include "core/exam/ExamOptions.h"
#include "core/exam/ExamProgress.h"
#include "core/exam/ExamSession.h"
#include "core/exam/History.h"
#include "core/exam/TickClock.h"
#include "gui/exam/ExamOptionsDialog.h"
#include "gui/exam/ExamWindow.h"
#include "gui/exam/StartNotice.h"
#include "support/ProgramFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using Options = ExamOptions;

// Each slot below runs against a fresh ProgramFixture built by init, and cleanup fails the slot
// when the fixture saw any prompt it did not expect, reporting the prompt text.
class TestExamOptions : public QObject
{
    Q_OBJECT

private:
    // Rebuilt before every slot and destroyed after it, so banks, settings and windows never carry
    // over from one slot to the next.
    std::unique_ptr<ProgramFixture> m_program;

    // Null until an exam has started; the helpers that dereference it rely on startWith or the
    // fixture's start having run first.
    ExamSession *session() { return m_program->app.flow().session(); }

    // Starts exam 1 with these options on a bank of 60 single-answer questions (key: the bank's choice 1).
    void startWith(const Options &options)
    {
        m_program->bank.addQuestions(1, 1, 60);
        m_program->bank.addTestInformation();
        // The options go into the settings before the start because the exam, its clock and its
        // title are shaped when the exam begins.
        m_program->app.settings().setExamOptions(options);
        m_program->startExam(1);
        // QVERIFY returns only from this helper, so the calling slot keeps running after a failed
        // start.
        QVERIFY(session());
    }

    // Picks the choice shown at the place of the bank's slot 1 (the right one), or of slot 2 (a wrong one).
    void answer(bool right)
    {
        // order[place] is the bank slot shown at that place: for order {3, 1, 4, 2}, answer(true)
        // finds slot 1 at index 1 and clicks "Option2".
        const std::array<int, 4> order = session()->shownChoices().order;
        const int place = int(std::find(order.begin(), order.end(), right ? 1 : 2) - order.begin());
        m_program->click(WindowId::Exam, QStringLiteral("Option%1").arg(place + 1));
    }

    // The exam window of a program goes to a question, as the overview's jump does.
    static void goTo(Application &app, int position)
    {
        // Assumes the exam window is open and is an ExamWindow; the cast is not checked.
        static_cast<ExamWindow *>(app.windows().find(WindowId::Exam))->goTo(position);
    }

    // Visits positions 0 to count - 1 and records each order, so the window is left on the last of
    // them; callers goTo(0) before answering.
    static QList<std::array<int, 4>> ordersOfFirst(Application &app, int count)
    {
        QList<std::array<int, 4>> orders;
        for (int position = 0; position < count; ++position) {
            goTo(app, position);
            orders << app.flow().session()->shownChoices().order;
        }
        return orders;
    }

private slots:
    // A new fixture per slot gives every slot its own bank, settings and fake prompts.
    void init() { m_program = std::make_unique<ProgramFixture>(); }
    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void differencesListWhatIsNotTheDefault_data()
    {
        // The default row expects an empty string: untouched options add nothing to the lists that
        // show them.
        QTest::addColumn<Options>("options");
        QTest::addColumn<QString>("text");
        QTest::newRow("default") << Options{} << QString();
        QTest::newRow("issue example")
            << Options{.questions = 30, .minutes = 45, .extraTimePercent = 50, .shuffle = true, .studyMode = true}
            << "30 questions, 45 minutes, extra time 50 %, choices shuffled, study mode";
        // Here untimed drops the extra time from the text even though 25 % is set, since it has no
        // limit to lengthen.
        QTest::newRow("untimed hides the extra time")
            << Options{.untimed = true, .extraTimePercent = 25, .hideClock = true} << "no time limit, clock hidden";
    }
    void differencesListWhatIsNotTheDefault()
    {
        QFETCH(Options, options);
        QFETCH(QString, text);
        QCOMPARE(examoptions::differences(options), text);
    }

    void noticeTellsTheRealCountAndTime_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<std::optional<qint64>>("seconds");
        QTest::addColumn<QString>("text");
        // 5400 seconds read as 90 minutes; the text ends with a space that must be kept.
        QTest::newRow("fixed exam") << 60 << std::optional<qint64>(5400)
                                    << "You will have 60 questions and have to answer in 90 minutes or less. ";
        // withExtraTime(2700) with 50 % gives 4050 seconds, that is 67 minutes and 30 seconds,
        // which the notice spells out rather than rounding.
        QTest::newRow("30 with half again")
            << 30 << std::optional<qint64>(Options{.extraTimePercent = 50}.withExtraTime(2700))
            << "You will have 30 questions and have to answer in 67 minutes and 30 "
               "seconds or less. ";
        // An empty optional means no limit, and the notice drops the time clause.
        QTest::newRow("untimed") << 20 << std::optional<qint64>() << "You will have 20 questions and no time limit. ";
    }
    void noticeTellsTheRealCountAndTime()
    {
        QFETCH(int, questions);
        QFETCH(std::optional<qint64>, seconds);
        QFETCH(QString, text);
        QCOMPARE(startNoticeText(questions, seconds), text);
    }

    // OK keeps what is shown in the user's settings, a new run reads it back;
    // Restore Defaults shows the fixed exam; the limit follows the count until set.
    void dialogStoresReadsBackAndRestoresDefaults()
    {
        // The ini file lives in a temporary folder that is removed when the slot ends, so the
        // user's real settings are never touched.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("corvantis.ini"));
        UserSettings settings(std::make_unique<QSettings>(file, QSettings::IniFormat));
        ExamOptionsDialog dialog(settings);
        // load fills the widgets from the stored options; with an empty file they show the
        // defaults.
        QVERIFY(dialog.load());
        auto *questions = child<QSpinBox>(&dialog, QStringLiteral("spnQuestions"));
        auto *minutes = child<QSpinBox>(&dialog, QStringLiteral("spnMinutes"));
        QCOMPARE(questions->value(), 60);
        QCOMPARE(minutes->value(), 90);
        questions->setValue(20);
        QCOMPARE(minutes->value(), 30); // 90 seconds a question
        // Setting the minutes by hand stops them following the count, which the next two lines
        // prove.
        minutes->setValue(50);
        questions->setValue(30);
        QCOMPARE(minutes->value(), 50); // set by the candidate: kept
        // Index 2 of the extra-time box is the 50 % that the stored options below expect.
        child<QComboBox>(&dialog, QStringLiteral("cboExtraTime"))->setCurrentIndex(2);
        child<QCheckBox>(&dialog, QStringLiteral("chkShuffle"))->setChecked(true);
        child<QCheckBox>(&dialog, QStringLiteral("chkStudyMode"))->setChecked(true);
        QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("cmdOK")), Qt::LeftButton);

        const Options kept{.questions = 30, .minutes = 50, .extraTimePercent = 50, .shuffle = true, .studyMode = true};
        // A second UserSettings on the same file reads back from disk, which proves OK wrote the
        // file and did not only change memory.
        QCOMPARE(UserSettings(std::make_unique<QSettings>(file, QSettings::IniFormat)).examOptions(), kept);

        // Reloading shows the stored 30 again before Restore Defaults is tried.
        QVERIFY(dialog.load());
        QCOMPARE(questions->value(), 30);
        // restoreDefaults only changes the widgets; the stored options stay as they were until OK.
        dialog.restoreDefaults();
        QCOMPARE(questions->value(), 60);
        QCOMPARE(minutes->value(), 90);
        QVERIFY(!child<QCheckBox>(&dialog, QStringLiteral("chkShuffle"))->isChecked());
        QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("cmdCancel")), Qt::LeftButton);
        QCOMPARE(settings.examOptions(), kept); // Cancel keeps what was stored
    }

    // Every control of the dialog is reached by its own key.
    void dialogAccessKeysAreDistinct()
    {
        // A default UserSettings is enough here, since only the widget captions are read.
        UserSettings settings;
        ExamOptionsDialog dialog(settings);
        // Button and label captions are gathered together because a label's key reaches its buddy
        // control, so the two can clash.
        QStringList captions;
        for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
            captions << button->text();
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            captions << label->text();
        QSet<QChar> keys;
        for (const QString &caption : std::as_const(captions)) {
            // Only the first '&' of a caption is taken as its key.
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            if (amp < 0)
                continue;
            // Keys are compared in lower case, since Alt+A and Alt+a are the same key.
            const QChar key = caption.at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(QStringLiteral("%1 shares its key").arg(caption)));
            keys.insert(key);
        }
        // Eleven captions carry a key; adding or removing a keyed control changes this count.
        QCOMPARE(keys.size(), 11);
    }

    // Five questions: the notice, the box of the count and the title say so, and Next stays on the fifth.
    void aFiveQuestionExamEndsOnItsOwnCount()
    {
        m_program->bank.addQuestions(1, 1, 60);
        m_program->bank.addTestInformation();
        // Five questions at 8 minutes are set before the menu pick so the test information, the
        // notice and the window all show them.
        m_program->app.settings().setExamOptions({.questions = 5, .minutes = 8});
        // The name prompt takes its answer from this queue.
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuExamsub1"))->trigger();
        // Text6 shows the chosen count of 5, not the bank's 60 questions.
        QCOMPARE(m_program->control<QLineEdit>(WindowId::TestInformation, QStringLiteral("Text6"))->text(),
                 QStringLiteral("5"));
        m_program->click(WindowId::TestInformation, QStringLiteral("Command1"));
        QCOMPARE(m_program->control<QLabel>(WindowId::StartNotice, QStringLiteral("Label1"))->text(),
                 QStringLiteral("You will have 5 questions and have to answer in 8 minutes or less. "));
        m_program->click(WindowId::StartNotice, QStringLiteral("OKButton"));
        QCOMPARE(session()->questionCount(), 5);
        // 8 minutes is 480 seconds, with no extra time added.
        QCOMPARE(session()->clock().totalSeconds(), 480);
        QCOMPARE(m_program->window(WindowId::Exam)->windowTitle(),
                 QStringLiteral("Exam #1 \u2014 5 questions, 8 minutes"));
        // After every answer Next stays on question 5, the chosen count, not the bank's size.
        m_program->answerEveryQuestion();
        QCOMPARE(session()->questionNumber(), 5);
        m_program->endExam();
        // All five answered rightly score the whole 1000, so the score is scaled to the chosen
        // count.
        QCOMPARE(m_program->control<QLabel>(WindowId::ScoreSheet, QStringLiteral("lblScoreObtained"))->text(),
                 QStringLiteral("1000/1000"));
        QCOMPARE(m_program->control<QLabel>(WindowId::ScoreSheet, QStringLiteral("lblExamOptions"))->text(),
                 QStringLiteral("5 questions, 8 minutes"));
        const Result<QList<Attempt>> attempts = history::readAttempts(m_program->app.database());
        QVERIFY(attempts && attempts->size() == 1);
        // The attempt keeps its options, so the history can tell how the exam was taken.
        QCOMPARE(attempts->first().options, (Options{.questions = 5, .minutes = 8}));
        QCOMPARE(attempts->first().questions, 5);
    }

    void extraTimeLengthensTheCountdown()
    {
        // 30 minutes with 50 % extra comes to 45 minutes, 2700 seconds of countdown.
        startWith({.questions = 20, .minutes = 30, .extraTimePercent = 50});
        QCOMPARE(session()->clock().kind(), TickClock::Kind::Countdown);
        QCOMPARE(session()->clock().totalSeconds(), 45 * 60);
    }

    // The clock counts up, gives no warning and never ends the exam; Pause still stops it.
    void anUntimedClockCountsUpAndNeverEnds()
    {
        startWith({.untimed = true});
        // The clock's caption changes to time used because an untimed clock counts up.
        QCOMPARE(m_program->control<QLabel>(WindowId::Exam, QStringLiteral("Label1"))->text(),
                 QStringLiteral("Time Used:"));
        QSignalSpy warnings(session(), &ExamSession::timeWarning);
        QSignalSpy timeUp(&session()->clock(), &TickClock::timeUp);
        // 6000 ticks of one second each make 100 minutes, shown as 01:40:00.
        for (int i = 0; i < 100 * 60; ++i)
            session()->clock().tick();
        QCOMPARE(m_program->control<QLabel>(WindowId::Exam, QStringLiteral("lblClock"))->text(),
                 QStringLiteral("01:40:00"));
        QCOMPARE(warnings.size(), 0);
        QCOMPARE(timeUp.size(), 0);
        QVERIFY(m_program->isVisible(WindowId::Exam));
        // The pause control works on an untimed clock too.
        m_program->click(WindowId::Exam, QStringLiteral("LblPause"));
        QVERIFY(!session()->clock().isRunning());
    }

    // Left open for more than a day it is still offered again, and records a day as its time.
    void anUntimedExamOpenForMoreThanADayIsKept()
    {
        startWith({.untimed = true});
        // One day and five seconds, 86405 seconds, have passed.
        session()->clock().setElapsedSeconds(24 * 60 * 60 + 5);
        QVERIFY(session()->storeProgress());
        const Result<std::optional<UnfinishedExam>> unfinished = progress::findUnfinished(m_program->app.database());
        QVERIFY(unfinished && unfinished->has_value());
        // The stored record still has a positive secondsLeft of 1, so the exam stays on offer.
        QCOMPARE((*unfinished)->secondsLeft, 1);
        QVERIFY(session()->recordResult(QDateTime::currentDateTime()));
        const Result<QList<Attempt>> attempts = history::readAttempts(m_program->app.database());
        QVERIFY(attempts && attempts->size() == 1);
        QCOMPARE(attempts->first().damage, QString());
        // The time recorded is one day, 86400 seconds; the five seconds beyond it are dropped, and
        // no damage is noted.
        QCOMPARE(attempts->first().secondsUsed, 24 * 60 * 60);
    }

    // A hidden clock comes back with the 10-minute warning.
    void aHiddenClockShowsWithTheWarning()
    {
        // Only the clock is hidden, so the default count and time apply.
        startWith({.hideClock = true});
        auto *clock = m_program->control<QLabel>(WindowId::Exam, QStringLiteral("lblClock"));
        QVERIFY(clock->isHidden());
        // 80 minutes of ticks on the default 90-minute exam leave 600 seconds, the point where the
        // warning comes.
        for (int i = 0; i < 80 * 60; ++i)
            session()->clock().tick();
        QVERIFY(!clock->isHidden());
        QCOMPARE(m_program->control<QLabel>(WindowId::Exam, QStringLiteral("lblTimeWarning"))->text(),
                 QStringLiteral("10 minutes left"));
    }

    // Each question keeps its drawn order across moves; every mark lands in the bank's slot, so all right scores 1000.
    void shuffledChoicesKeepTheirOrderAndScoreRight()
    {
        // 12 questions at 90 seconds each give the 18 minutes.
        startWith({.questions = 12, .minutes = 18, .shuffle = true});
        const QList<std::array<int, 4>> orders = ordersOfFirst(m_program->app, 12);
        // At least one of the twelve must differ from the bank's order, or the shuffle did
        // nothing.
        QVERIFY2(std::any_of(orders.begin(), orders.end(),
                             [](const auto &o) {
                                 return o != std::array{1, 2, 3, 4};
                             }),
                 "twelve questions all in the bank's order");
        // A second pass over the same twelve must see the same orders, drawn once per question and
        // kept across moves.
        QCOMPARE(ordersOfFirst(m_program->app, 12), orders);
        goTo(m_program->app, 0);
        for (int position = 0; position < 12; ++position) {
            answer(true);
            // The answer in the first place is the bank slot orders[position][0], so its text
            // reads "Answer <slot> of <id>".
            QCOMPARE(m_program->control<QWidget>(WindowId::Exam, QStringLiteral("text2(1)"))->property("plainText"),
                     QVariant(QStringLiteral("Answer %1 of %2").arg(orders[position][0]).arg(session()->currentId())));
            m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        }
        m_program->endExam();
        // A perfect score proves each mark was written back to the bank slot it was shown for, not
        // to the place it had on screen.
        QCOMPARE(m_program->control<QLabel>(WindowId::ScoreSheet, QStringLiteral("lblScoreObtained"))->text(),
                 QStringLiteral("1000/1000"));
    }

    // Check shows whether the answer is right and why, and locks it; a move
    // checks the question it leaves; the attempt is practice, listed apart.
    void studyModeChecksLocksAndIsStoredAsPractice()
    {
        startWith({.questions = 5, .minutes = 8, .studyMode = true});
        // A wrong answer first, so the feedback must name the right one.
        answer(false);
        m_program->click(WindowId::Exam, QStringLiteral("cmdCheck"));
        auto *feedback = m_program->control<QLabel>(WindowId::Exam, QStringLiteral("lblFeedback"));
        // With no shuffle the right answer is the bank's choice 1, named by its slot and its text.
        const QString expected =
            QStringLiteral("Incorrect. The right answer: choice 1, Answer 1 of %1.\nExplanation of %1")
                .arg(session()->currentId());
        QCOMPARE(feedback->text(), expected);
        // The accessible name repeats the text so a screen reader says the same thing.
        QCOMPARE(feedback->accessibleName(), expected);
        // After Check the choices and Check itself are disabled, so the answer is locked.
        QVERIFY(!m_program->control<QRadioButton>(WindowId::Exam, QStringLiteral("Option1"))->isEnabled());
        QVERIFY(!m_program->control<QPushButton>(WindowId::Exam, QStringLiteral("cmdCheck"))->isEnabled());

        m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        // The next question has not been checked, so no feedback is shown.
        QVERIFY(feedback->isHidden());
        answer(true);
        m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ")); // checks question 2 on the way
        // Going back shows the feedback stored for question 2 by the check made on leaving it.
        m_program->click(WindowId::Exam, QStringLiteral("cmdPrevQ"));
        QVERIFY(feedback->text().startsWith(QStringLiteral("Correct.")));
        QVERIFY(session()->shownChoices().checked);

        m_program->endExam();
        // The score sheet puts "Study mode (practice)" before the options list.
        QCOMPARE(m_program->control<QLabel>(WindowId::ScoreSheet, QStringLiteral("lblExamOptions"))->text(),
                 QStringLiteral("Study mode (practice): 5 questions, 8 minutes, study mode"));
        const Result<QList<Attempt>> attempts = history::readAttempts(m_program->app.database());
        QVERIFY(attempts && attempts->size() == 1 && attempts->first().isPractice());
        // Practice attempts are left out of the statistics, which are empty with only this one
        // stored.
        QVERIFY(history::statistics(*attempts).isEmpty());
        m_program->click(WindowId::ScoreSheet, QStringLiteral("CmdExit"));
        // The progress window lists practice in its own table, leaving the attempts table empty.
        m_program->app.flow().showProgress();
        QCOMPARE(m_program->control<QTableWidget>(WindowId::Progress, QStringLiteral("tblAttempts"))->rowCount(), 0);
        auto *practice = m_program->control<QTableWidget>(WindowId::Progress, QStringLiteral("tblPractice"));
        QCOMPARE(practice->rowCount(), 1);
        // Column 7 of the practice table holds the options list.
        QCOMPARE(practice->item(0, 7)->text(), QStringLiteral("5 questions, 8 minutes, study mode"));
    }

    // After the program ended under way, the exam comes back with its options, its orders and its checked questions.
    void aResumedExamKeepsItsShape()
    {
        // Shuffle and study mode together, so both the orders and the checked state must survive.
        startWith({.questions = 6, .minutes = 9, .shuffle = true, .studyMode = true});
        const QList<std::array<int, 4>> orders = ordersOfFirst(m_program->app, 6);
        goTo(m_program->app, 0);
        answer(true);
        m_program->click(WindowId::Exam, QStringLiteral("cmdCheck"));
        // Question 1 is checked and left, so its state is stored before the second program starts.
        m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ"));

        // A second Application on the same fake platform plays the program started anew while the
        // first still holds its exam.
        auto again = std::make_unique<Application>(m_program->fakes.platform);
        m_program->fakes.prompts.clear();
        // The start offers the unfinished exam, and this queued Yes resumes it.
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        m_program->app.flow().exitExam(); // the first program lets go of its exam
        again->start();
        // The offer names the exam with its options, using the same list the score sheet shows.
        QVERIFY(m_program->fakes.prompts.texts().first().startsWith(QStringLiteral(
            "An unfinished Varnex Exam #1 \u2014 6 questions, 9 minutes, choices shuffled, study mode \u2014 of")));
        ExamSession *resumed = again->flow().session();
        QVERIFY(resumed);
        QCOMPARE(resumed->options(), (Options{.questions = 6, .minutes = 9, .shuffle = true, .studyMode = true}));
        // The resumed exam shows each question's choices in the order drawn before.
        QCOMPARE(ordersOfFirst(*again, 6), orders);
        goTo(*again, 0);
        // Question 1 is still checked after the resume.
        QVERIFY(resumed->shownChoices().checked);
    }
};

// QTEST_MAIN builds the application object and runs every private slot in turn.
QTEST_MAIN(TestExamOptions)
#include "tst_examoptions.moc"
