// The Progress window's study sections: the questions due today with Study
// Due Questions, the untimed study session it starts, and the objectives
// over the candidate's attempts.
#include "core/exam/ExamSession.h"
#include "core/exam/ExamShape.h"
#include "core/exam/History.h"
#include "gui/app/ExamFlow.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestProgressStudy : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    void openProgress() { m_program->control<QAction>(WindowId::Main, "mnuProgress")->trigger(); }
    QWidget *progress() { return m_program->window(WindowId::Progress); }
    QString text(const QString &label) { return m_program->control<QLabel>(WindowId::Progress, label)->text(); }
    ExamSession *session() { return m_program->app.flow().session(); }

    // Exam 1 from the menu as Ada: the first `wrong` questions answered
    // wrongly, the next `right` rightly, the rest left open; then Exit. The
    // IDs drawn, in their order.
    QList<qint64> takeExamOne(int wrong, int right)
    {
        m_program->startExam(1);
        const QList<qint64> drawn = session()->drawnIds();
        for (int k = 0; k < wrong + right; ++k) {
            m_program->click(WindowId::Exam, k < wrong ? "Option2" : "Option1");
            m_program->click(WindowId::Exam, "CmdNextQ");
        }
        m_program->endExam();
        m_program->click(WindowId::ScoreSheet, "CmdExit");
        m_program->fakes.prompts.clear();
        return drawn;
    }

    QStringList dueOf(const QList<qint64> &ids)
    {
        QStringList due;
        for (const qint64 id : ids)
            due.append(m_program->bank
                           .value(QStringLiteral("SELECT due FROM study_schedule WHERE candidate = 'Ada' AND exam = 1 "
                                                 "AND ID = %1")
                                      .arg(id))
                           .toString());
        return due;
    }

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_program->bank.addQuestions(1, 1, 70); // key choice 1
        m_program->bank.addTestInformation();
    }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    // Answered at 14:07, the wrong ones are due the next day at 14:07: at
    // 09:00 that day they are due today; the right ones two days on. The
    // study session takes them, most overdue first, untimed in study mode,
    // is stored as practice and moves them on in the schedule.
    void theQuestionsDueComeBackInAStudySession()
    {
        const QList<qint64> drawn = takeExamOne(4, 6);
        const QList<qint64> missed = drawn.mid(0, 4);
        openProgress();
        QVERIFY(!progress()->findChild<QWidget *>("dueQuestions"));    // nothing is due on the day of the exam
        QVERIFY(!progress()->findChild<QWidget *>("objectiveTrends")); // the bank has no objectives
        m_program->click(WindowId::Progress, "cmdReturn");

        m_program->fakes.clock.time = QDateTime(QDate(2026, 3, 6), QTime(9, 0));
        openProgress();
        QCOMPARE(text("lblDue1"), QStringLiteral("Varnex Exam #1: 4 questions are due today"));
        QCOMPARE(m_program->tabStops(WindowId::Progress),
                 QStringLiteral("tblStatistics cmdPractiseMissed cmdStudyDue tblAttempts cmdReturn"));
        const QStringList dueBefore = dueOf(missed);

        m_program->click(WindowId::Progress, "cmdStudyDue");
        QVERIFY(m_program->fakes.prompts.shown().isEmpty()); // the schedule's candidate: no name asked
        m_program->click(WindowId::TestInformation, "Command1");
        m_program->click(WindowId::StartNotice, "OKButton");
        QVERIFY(session());
        QCOMPARE(session()->candidateName(), QStringLiteral("Ada"));
        QList<qint64> earliestFirst = missed;
        std::sort(earliestFirst.begin(), earliestFirst.end()); // one due time: by ID
        QCOMPARE(session()->drawnIds(), earliestFirst);
        QVERIFY(session()->options().untimed);
        QVERIFY(session()->options().studyMode);
        QVERIFY(m_program->control<QPushButton>(WindowId::Exam, "cmdCheck")->isVisible());
        QVERIFY2(m_program->window(WindowId::Exam)->windowTitle().contains(QStringLiteral("due questions")),
                 qPrintable(m_program->window(WindowId::Exam)->windowTitle()));
        const Result<std::optional<ExamShape>> shape = examshape::find(m_program->app.database(), 1);
        QVERIFY(shape && shape->has_value());
        QCOMPARE((*shape)->set, QuestionSet::Due); // taken up again after a crash as the same session

        m_program->answerEveryQuestion(); // choice 1: all right
        m_program->endExam();
        m_program->click(WindowId::ScoreSheet, "CmdExit");

        const Result<QList<Attempt>> attempts = history::readAttempts(m_program->app.database());
        QVERIFY2(attempts, qPrintable(attempts.error()));
        QCOMPARE(attempts->size(), 2);
        QVERIFY(attempts->first().isPractice());
        QCOMPARE(attempts->first().questions, 4);
        QCOMPARE(attempts->first().wrong, 0);
        const QStringList dueAfter = dueOf(missed);
        for (int k = 0; k < missed.size(); ++k)
            QVERIFY2(dueAfter[k] > dueBefore[k], qPrintable(dueAfter[k] + QStringLiteral(" after ") + dueBefore[k]));
        openProgress();
        QVERIFY(!progress()->findChild<QWidget *>("dueQuestions"));
    }

    // Study Due Questions acts on the exam picked; one with nothing due says so.
    void anExamWithNothingDueSaysSoAndStartsNothing()
    {
        takeExamOne(2, 0);
        m_program->fakes.clock.time = m_program->fakes.clock.time.addDays(1);
        openProgress();
        QCOMPARE(text("lblDue1"), QStringLiteral("Varnex Exam #1: 2 questions are due today"));
        m_program->fakes.clock.time = m_program->fakes.clock.time.addDays(-1); // the day changes back meanwhile
        m_program->click(WindowId::Progress, "cmdStudyDue");
        QCOMPARE(m_program->fakes.prompts.texts(),
                 QStringList{"No questions of Varnex Exam #1 are due today for Ada."});
        QVERIFY(m_program->isVisible(WindowId::Progress));
        QVERIFY(!session());
    }

    // The objectives the questions have now, over Ada's attempt: the table
    // weakest first, which the line above it names.
    void theObjectivesNameTheWeakest()
    {
        const QList<qint64> drawn = takeExamOne(3, 7);
        const auto give = [&](const QList<qint64> &ids, const QString &objective) {
            for (const qint64 id : ids)
                m_program->bank.exec(QStringLiteral("INSERT INTO question_objectives VALUES (1, ?, ?)"),
                                     {id, objective});
        };
        give(drawn.mid(3, 4), QStringLiteral("1 Basics"));                    // 4 of 4 right
        give(drawn.mid(0, 2) + drawn.mid(7, 2), QStringLiteral("2 Routing")); // 2 of 4 right
        openProgress();
        QCOMPARE(text("lblWeakest1"), QStringLiteral("Varnex Exam #1 \u2014 Weakest objective: 2 Routing"));
        QStringList cells;
        for (const QLabel *label : progress()->findChild<QWidget *>("objectiveTrends")->findChildren<QLabel *>())
            cells.append(label->text());
        QCOMPARE(cells.mid(2), (QStringList{"Objective", "Latest", "Average", "2 Routing", "500/1000", "500/1000",
                                            "1 Basics", "1000/1000", "1000/1000"}));
    }
};

QTEST_MAIN(TestProgressStudy)
#include "tst_progressstudy.moc"
