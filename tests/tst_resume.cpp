// An exam the program ended without finishing is offered back at the next
// start; an asked end keeps the progress; the score sheet stores its attempt once.
#include "core/db/Database.h"
#include "core/exam/ExamProgress.h"
#include "core/exam/ExamSession.h"
#include "core/exam/History.h"
#include "core/exam/TickClock.h"
#include "gui/platform/EndSignals.h"
#include "support/ProgramFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <csignal>

namespace {

const QString kOffer = QStringLiteral("An unfinished Varnex Exam #1 of \u2068Ada\u2069, started on 5 March, 2026 at "
                                      "%1, with 2 of 60 questions answered and "
                                      "%2 left, was found. Do you want to continue it?");

} // namespace

class TestResume : public QObject
{
    Q_OBJECT

private:
    // The program on a bank, started again on the same bank as after a crash.
    struct Fixture {
        BankFixture bank;
        FakePlatform fakes;
    };
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<Application> m_app;

    QWidget *window(WindowId id) { return m_app->windows().find(id); }
    bool isVisible(WindowId id) { return window(id) && window(id)->isVisible(); }
    template <typename T>
    T *control(WindowId id, const QString &name)
    {
        return child<T>(window(id), name);
    }
    void click(WindowId id, const QString &name)
    {
        QTest::mouseClick(control<QAbstractButton>(id, name), Qt::LeftButton);
    }
    ExamSession *session() { return m_app->flow().session(); }
    void tickFirstChoice()
    {
        const bool single = control<QRadioButton>(WindowId::Exam, "Option1")->isVisible();
        click(WindowId::Exam, single ? "Option1" : "Check1");
    }

    // Exam 1 under way: questions 1 and 2 answered, 2 marked for review, on
    // question 4 after 20 seconds.
    void leaveAnExamUnfinished()
    {
        m_fixture->bank.addMixedQuestions(1, 1, 60, [](int) { return QVariant(); });
        m_fixture->bank.addTestInformation();
        m_app = std::make_unique<Application>(m_fixture->fakes.platform);
        m_app->start();
        m_fixture->fakes.prompts.queueInput(QStringLiteral("Ada"));
        control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        click(WindowId::TestInformation, "Command1");
        click(WindowId::StartNotice, "OKButton");
        QVERIFY(isVisible(WindowId::Exam));
        tickFirstChoice();
        click(WindowId::Exam, "CmdNextQ");
        tickFirstChoice();
        control<QCheckBox>(WindowId::Exam, "chkMarkForReview")->click();
        click(WindowId::Exam, "CmdNextQ");
        click(WindowId::Exam, "CmdNextQ");
        for (int i = 0; i < 20; ++i)
            session()->clock().tick();
        m_fixture->fakes.prompts.clear();
    }

    // The program ends without a word, as after a kill or a power cut: only
    // what was written stays. Then it starts again.
    void crashAndStartAgain()
    {
        m_app.reset();
        m_fixture->fakes.prompts.startAgain();
        m_app = std::make_unique<Application>(m_fixture->fakes.platform);
        m_app->start();
    }

private slots:
    void init() { m_fixture = std::make_unique<Fixture>(); }

    void cleanup()
    {
        const QStringList unexpected = m_fixture->fakes.prompts.unexpected();
        m_app.reset();
        m_fixture.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(", ")));
    }

    // A stored draw the program cannot have made is not scored: the offer's
    // Yes says why and leaves the unfinished exam as it was.
    void aDamagedDrawIsRefusedAndLeftAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("told");
        QTest::newRow("a question twice")
            << "UPDATE tblRandom SET ID = (SELECT ID FROM tblRandom WHERE sl_no = 1) WHERE sl_no = 2"
            << "more than once";
        QTest::newRow("a question the answer sheet lacks")
            << "DELETE FROM exam1 WHERE ID = (SELECT ID FROM tblRandom WHERE sl_no = 5)"
            << "names questions that the table exam1 does not hold";
    }
    void aDamagedDrawIsRefusedAndLeftAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QString, told);
        leaveAnExamUnfinished();
        m_app.reset();
        m_fixture->bank.exec(damage);
        m_fixture->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        crashAndStartAgain();

        const QStringList texts = m_fixture->fakes.prompts.texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.last().contains(QStringLiteral("cannot be taken up")) && texts.last().contains(told),
                 qPrintable(texts.last()));
        QVERIFY(!isVisible(WindowId::Exam));
        QVERIFY(isVisible(WindowId::Main));
        Database db;
        const Result<std::optional<UnfinishedExam>> kept = progress::findUnfinished(db);
        QVERIFY(kept && kept->has_value());
    }

    // A logout or a kill while a question is on screen ends the program in
    // order without answering it: the resume question's No would clear the
    // exam, End Exam's question and the closing question would end it.
    void aSignalDuringAQuestionEndsWithoutAnsweringIt_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("the offer of the unfinished exam") << "offer";
        QTest::newRow("End Exam's question") << "end";
    }
    void aSignalDuringAQuestionEndsWithoutAnsweringIt()
    {
        QFETCH(QString, question);
        leaveAnExamUnfinished();
        EndSignals endSignals;
        connect(&endSignals, &EndSignals::endRequested, this, [this] { m_app->endInOrder(); });
        FakePlatform &fakes = m_fixture->fakes;
        fakes.prompts.whileNextPromptIsShown([&fakes] {
            QVERIFY(::raise(SIGTERM) == 0);
            QTRY_COMPARE(fakes.programEnd.calls, 1);
        });
        if (question == QLatin1String("offer"))
            crashAndStartAgain();
        else
            click(WindowId::Exam, "cmdEndExam");

        QCOMPARE(fakes.programEnd.calls, 1);
        QVERIFY(fakes.prompts.interrupted());
        QCOMPARE(fakes.prompts.texts().size(), 1); // no word of a discarded or ended exam
        QVERIFY(!session() || !session()->isFinished());
        m_app.reset();
        Database db;
        const Result<std::optional<UnfinishedExam>> kept = progress::findUnfinished(db);
        QVERIFY(kept && kept->has_value());
        QCOMPARE((*kept)->answered, 2);
    }

    // A name is a value, never a part of the sentence: a "%6" stays as typed,
    // and right-to-left marks in it cannot turn the sentence around it.
    void theNameInTheOfferIsShownAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("placeholders") << QStringLiteral("Ann %6 %7 %1");
        QTest::newRow("right-to-left override") << QStringLiteral("Ann \u202E evil");
    }
    void theNameInTheOfferIsShownAsTyped()
    {
        QFETCH(QString, name);
        leaveAnExamUnfinished();
        m_app.reset();
        m_fixture->bank.exec(QStringLiteral("UPDATE exam_progress SET candidate = ?"), {name});
        m_fixture->fakes.prompts.queueAnswer(Prompts::Answer::No);
        crashAndStartAgain();
        const QString offer = m_fixture->fakes.prompts.texts().first();
        QVERIFY2(
            offer.startsWith(QStringLiteral("An unfinished Varnex Exam #1 of \u2068%1\u2069, started on").arg(name)),
            qPrintable(offer));
        QVERIFY2(offer.contains(QStringLiteral("with 2 of 60 questions answered and 89:45 left")), qPrintable(offer));
    }

    void yesTakesTheExamUpWhereItWas()
    {
        leaveAnExamUnfinished();
        const QList<qint64> drawn = session()->drawnIds();
        m_fixture->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        crashAndStartAgain();

        QCOMPARE(m_fixture->fakes.prompts.texts().size(), 1);
        QVERIFY2(m_fixture->fakes.prompts.texts().first().startsWith(kOffer.section(QLatin1String(" at "), 0, 0)),
                 qPrintable(m_fixture->fakes.prompts.texts().first()));
        QVERIFY(m_fixture->fakes.prompts.texts().first().endsWith(
            QStringLiteral("with 2 of 60 questions answered and 89:45 left, was found. Do you want to continue it?")));
        QVERIFY(isVisible(WindowId::Exam));
        QVERIFY(!isVisible(WindowId::Main));
        QCOMPARE(session()->drawnIds(), drawn);
        QCOMPARE(control<QLabel>(WindowId::Exam, "LblRec_Count")->text(), QStringLiteral("4"));
        QCOMPARE(session()->candidateName(), QStringLiteral("Ada"));
        QVERIFY(session()->isAnswered(0) && session()->isAnswered(1) && !session()->isAnswered(2));
        QVERIFY(session()->isMarkedForReview(1));
        QCOMPARE(session()->clock().secondsLeft(), 90 * 60 - 15); // the last store, at 15 seconds
        QVERIFY(session()->clock().isRunning());
        QCOMPARE(control<QPushButton>(WindowId::Exam, "LblPause")->text(), QStringLiteral("Pause Timer"));
    }

    void noDiscardsItAndSaysSo()
    {
        leaveAnExamUnfinished();
        m_fixture->fakes.prompts.queueAnswer(Prompts::Answer::No);
        crashAndStartAgain();

        QVERIFY(!session());
        QVERIFY(isVisible(WindowId::Main));
        QCOMPARE(
            m_fixture->fakes.prompts.texts().last(),
            QStringLiteral("The unfinished Varnex Exam #1 of \u2068Ada\u2069 was discarded; its answers are cleared."));
        QCOMPARE(m_fixture->bank
                     .value("SELECT count(*) FROM exam1 WHERE correctanswer1 <> 0 OR correctanswer2 <> 0"
                            " OR correctanswer3 <> 0 OR correctanswer4 <> 0")
                     .toInt(),
                 0);
        QCOMPARE(m_fixture->bank.value("SELECT count(*) FROM marked_questions").toInt(), 0);
        QCOMPARE(m_fixture->bank.value("SELECT count(*) FROM exam_progress").toInt(), 0);

        m_fixture->fakes.prompts.clear();
        crashAndStartAgain(); // nothing is offered twice
        QVERIFY(m_fixture->fakes.prompts.texts().isEmpty());
    }

    // An asked end (a signal, the desktop's logout) stores the marks on
    // screen and the progress; a paused exam comes back paused.
    void anAskedEndKeepsTheMarksOnScreenAndAPauseComesBack()
    {
        leaveAnExamUnfinished();
        tickFirstChoice(); // question 4, not yet written
        click(WindowId::Exam, "LblPause");
        m_app->endInOrder();
        QCOMPARE(m_fixture->fakes.programEnd.calls, 1);
        m_fixture->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        crashAndStartAgain();

        QVERIFY(isVisible(WindowId::Exam));
        QVERIFY(session()->isAnswered(3));
        QCOMPARE(session()->clock().secondsLeft(), 90 * 60 - 20);
        QVERIFY(!session()->clock().isRunning());
        QCOMPARE(control<QPushButton>(WindowId::Exam, "LblPause")->text(), QStringLiteral("Restart Timer"));
        click(WindowId::Exam, "LblPause");
        QVERIFY(session()->clock().isRunning());
    }

    // Picking the exam from the Exam menu offers its unfinished run as well.
    void pickingTheSameExamOffersIt()
    {
        leaveAnExamUnfinished();
        m_app.reset();
        m_app = std::make_unique<Application>(m_fixture->fakes.platform);
        m_app->windows().show(WindowId::Main); // as if the start had not looked
        m_fixture->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        QVERIFY(isVisible(WindowId::Exam));
        QCOMPARE(control<QLabel>(WindowId::Exam, "LblRec_Count")->text(), QStringLiteral("4"));
        QCOMPARE(m_fixture->fakes.prompts.shown().size(), 1); // no name asked
    }

    void theScoreSheetStoresTheAttemptOnce()
    {
        leaveAnExamUnfinished();
        m_fixture->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        click(WindowId::Exam, "cmdEndExam");
        QVERIFY(isVisible(WindowId::ScoreSheet));
        QCOMPARE(m_fixture->bank.value("SELECT count(*) FROM exam_progress").toInt(), 0);
        click(WindowId::ScoreSheet, "CmdAnswers");
        click(WindowId::WrongAnswers1, "cmdScoreRep");
        click(WindowId::ScoreSheet, "cmdPrint");
        click(WindowId::ScoreSheet, "CmdExit");

        const Result<QList<Attempt>> attempts = history::readAttempts(m_app->database());
        QVERIFY(attempts);
        QCOMPARE(attempts->size(), 1);
        const Attempt &attempt = attempts->first();
        QCOMPARE(attempt.exam, 1);
        QCOMPARE(attempt.candidate, QStringLiteral("Ada"));
        QCOMPARE(attempt.questions, 60);
        QCOMPARE(attempt.secondsUsed, 20);
        QCOMPARE(m_fixture->bank.value("SELECT count(*) FROM attempt_answers").toInt(), 60);
        QCOMPARE(m_fixture->bank.value("SELECT count(*) FROM attempt_answers WHERE correct = 0").toInt(),
                 attempt.wrong);
        QVERIFY(attempt.wrong >= 58); // two answered, with the first choice
    }
};

QTEST_MAIN(TestResume)
#include "tst_resume.moc"
