// The road of a timed exam, driven through the widgets as a candidate would:
// the Exam menu, the name prompt, the test information, the start notice, the
// exam window's questions, answers and moves, and End Exam.
#include "support/ProgramFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Mixed questions (odd IDs single-answer with key (id % 4) + 1, even IDs
// multiple-answer with keys 1 and 3); every tenth carries an exhibit.
void addExam(BankFixture &bank, int exam, int count = 60, int firstId = 1)
{
    bank.addMixedQuestions(exam, firstId, count,
                           [](int id) { return id % 10 == 0 ? QVariant(QStringLiteral("e%1.png").arg(id)) : QVariant(); });
    bank.addTestInformation();
}

} // namespace

class TestExamRoad : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    QWidget *window(WindowId id) { return m_program->window(id); }
    bool visible(WindowId id) { return m_program->isVisible(id); }
    template <typename T>
    T *control(WindowId id, const char *name)
    {
        return child<T>(window(id), QString::fromLatin1(name));
    }
    int currentId() { return control<QLineEdit>(WindowId::Exam, "Text1")->text().toInt(); }
    QString questionNumber() { return control<QLabel>(WindowId::Exam, "LblRec_Count")->text(); }
    void click(WindowId id, const char *button) { m_program->click(id, QString::fromLatin1(button)); }

    // The four check boxes of the exam window as "1010".
    QString ticks()
    {
        QString result;
        for (int n = 1; n <= 4; ++n)
            result += control<QCheckBox>(WindowId::Exam, QStringLiteral("Check%1").arg(n).toLatin1().constData())
                              ->isChecked()
                ? QLatin1Char('1')
                : QLatin1Char('0');
        return result;
    }

    // Marks choice n as a candidate would: its option on a single-answer question, its box otherwise.
    void tickChoice(int n)
    {
        const bool single = control<QRadioButton>(WindowId::Exam, "Option1")->isVisible();
        click(WindowId::Exam, QStringLiteral("%1%2").arg(single ? "Option" : "Check").arg(n).toLatin1().constData());
    }

    // Moves on until the question on screen has the wanted kind.
    void nextUntil(bool single)
    {
        for (int i = 0; i < 60 && (currentId() % 2 == 1) != single; ++i)
            click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(currentId() % 2 == 1, single);
    }

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
    }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void aWholeExamFromTheMenuToTheScoreSheet()
    {
        addExam(m_program->bank, 2);
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada Lovelace"));
        control<QAction>(WindowId::Main, "mnuExamsub2")->trigger();
        QCOMPARE(m_program->app.globals().activeExam, 2);
        QCOMPARE(m_program->app.globals().candidateName, QStringLiteral("Ada Lovelace"));

        // The test information: the first row of "Test Information", over the main window.
        QVERIFY(visible(WindowId::TestInformation));
        QVERIFY(visible(WindowId::Main));
        QCOMPARE(control<QLabel>(WindowId::TestInformation, "lblVersion")->text(), QStringLiteral("Version 2.5.1"));
        QCOMPARE(control<QLabel>(WindowId::TestInformation, "lblProductName")->text(), QStringLiteral("Practice test"));
        QCOMPARE(control<QLineEdit>(WindowId::TestInformation, "Text6")->text(), QStringLiteral("60"));
        QCOMPARE(control<QPlainTextEdit>(WindowId::TestInformation, "Text5")->toPlainText(),
                 QStringLiteral("The disclaimer"));

        click(WindowId::TestInformation, "Command1");
        QVERIFY(visible(WindowId::StartNotice));
        QVERIFY(!visible(WindowId::TestInformation));
        QCOMPARE(window(WindowId::StartNotice)->windowTitle(), QStringLiteral("Please Note..."));
        QCOMPARE(control<QLabel>(WindowId::StartNotice, "Label1")->text(),
                 QStringLiteral("You will have 60 questions and have to answer in 90 minutes or less. "));

        click(WindowId::StartNotice, "OKButton");
        QVERIFY(visible(WindowId::Exam));
        QVERIFY(!visible(WindowId::Main));
        QVERIFY(!visible(WindowId::StartNotice));
        QVERIFY(!visible(WindowId::TestInformation));
        QCOMPARE(window(WindowId::Exam)->windowTitle(), QStringLiteral("Exam #2"));
        QVERIFY(window(WindowId::Exam)->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(questionNumber(), QStringLiteral("1"));
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 60);
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT ID FROM tblRandom WHERE sl_no = 1")).toInt(), currentId());
        QCOMPARE(control<QTextEdit>(WindowId::Exam, "text2(0)")->toPlainText(),
                 QStringLiteral("Question %1 of exam 2").arg(currentId()));
        QCOMPARE(control<QTextEdit>(WindowId::Exam, "text2(5)")->toPlainText(),
                 QStringLiteral("Answer 4 of %1").arg(currentId()));

        // Answer every question rightly but the last, moving with Next.
        for (int number = 1; number <= 60; ++number) {
            QCOMPARE(questionNumber(), QString::number(number));
            const int id = currentId();
            if (number < 60) {
                if (id % 2 == 1) {
                    click(WindowId::Exam, QStringLiteral("Option%1").arg(id % 4 + 1).toLatin1().constData());
                } else {
                    click(WindowId::Exam, "Check1");
                    click(WindowId::Exam, "Check3");
                }
            }
            click(WindowId::Exam, "CmdNextQ");
        }
        QCOMPARE(questionNumber(), QStringLiteral("60"));
        click(WindowId::Exam, "cmdEndExam");

        QVERIFY(visible(WindowId::ScoreSheet));
        QVERIFY(!visible(WindowId::Exam));
        QCOMPARE(control<QLabel>(WindowId::ScoreSheet, "lblCandName")->text(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(control<QLabel>(WindowId::ScoreSheet, "lblPassScore")->text(), QStringLiteral("700/1000"));
        QVERIFY(control<QLabel>(WindowId::ScoreSheet, "lblScoreObtained")->text().startsWith(QStringLiteral("98")));
        QCOMPARE(control<QLabel>(WindowId::ScoreSheet, "Label1")->text(), QStringLiteral("Congratulations!"));
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT count(*) FROM exam2 e JOIN exam22 k USING (ID) WHERE"
                                              " e.correctanswer1 = k.correctanswer1 AND e.correctanswer2 = k.correctanswer2"
                                              " AND e.correctanswer3 = k.correctanswer3 AND e.correctanswer4 = k.correctanswer4"))
                     .toInt(),
                 59);
    }

    void anOptionTicksItsMarkAloneAndShowsAgainAfterMoving()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        nextUntil(true);
        QVERIFY(control<QRadioButton>(WindowId::Exam, "Option1")->isVisible());
        QVERIFY(!control<QCheckBox>(WindowId::Exam, "Check1")->isVisible());
        const int id = currentId();
        const QString number = questionNumber();
        click(WindowId::Exam, "Option1");
        click(WindowId::Exam, "Option3");
        QCOMPARE(ticks(), QStringLiteral("0010"));

        click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(m_program->bank.marks(1, id), QStringLiteral("0010"));
        click(WindowId::Exam, "cmdPrevQ");
        QCOMPARE(currentId(), id);
        QCOMPARE(questionNumber(), number);
        QVERIFY(control<QRadioButton>(WindowId::Exam, "Option3")->isChecked());
        QVERIFY(!control<QRadioButton>(WindowId::Exam, "Option1")->isChecked());

        // The keyboard selects options too, by the same rule.
        QRadioButton *option2 = control<QRadioButton>(WindowId::Exam, "Option2");
        option2->setFocus();
        QTest::keyClick(option2, Qt::Key_Space);
        QCOMPARE(ticks(), QStringLiteral("0100"));
    }

    void aMultipleAnswerQuestionStoresEveryTick()
    {
        addExam(m_program->bank, 3);
        m_program->startExam(3);
        nextUntil(false);
        QVERIFY(control<QCheckBox>(WindowId::Exam, "Check1")->isVisible());
        QVERIFY(!control<QRadioButton>(WindowId::Exam, "Option1")->isVisible());
        const int id = currentId();
        for (const char *box : {"Check1", "Check2", "Check3", "Check4"})
            click(WindowId::Exam, box);
        click(WindowId::Exam, "Check2");
        click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(m_program->bank.marks(3, id), QStringLiteral("1011"));
    }

    void aTypeOtherThanExactlySingleAnswerShowsCheckBoxes_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<bool>("options");
        QTest::newRow("single_answer") << QVariant(QStringLiteral("single_answer")) << true;
        QTest::newRow("other case") << QVariant(QStringLiteral("Single_Answer")) << false;
        QTest::newRow("trailing blank") << QVariant(QStringLiteral("single_answer ")) << false;
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << false;
        QTest::newRow("Null") << QVariant() << false;
    }
    void aTypeOtherThanExactlySingleAnswerShowsCheckBoxes()
    {
        QFETCH(QVariant, type);
        QFETCH(bool, options);
        addExam(m_program->bank, 1);
        m_program->bank.exec(QStringLiteral("UPDATE exam1 SET question_type = ?"), {type});
        m_program->startExam(1);
        QCOMPARE(control<QRadioButton>(WindowId::Exam, "Option4")->isVisible(), options);
        QCOMPARE(control<QCheckBox>(WindowId::Exam, "Check4")->isVisible(), !options);
    }

    void nextAtTheLastAndPreviousAtTheFirstKeepTheQuestionAndStoreMarks()
    {
        addExam(m_program->bank, 2);
        m_program->startExam(2);
        const int first = currentId();
        tickChoice(4);
        click(WindowId::Exam, "cmdPrevQ");
        QCOMPARE(currentId(), first);
        QCOMPARE(questionNumber(), QStringLiteral("1"));
        QCOMPARE(m_program->bank.marks(2, first).at(3), QLatin1Char('1'));
        QCOMPARE(m_program->app.globals().examQuestionNumber, 1);

        for (int i = 1; i < 60; ++i)
            click(WindowId::Exam, "CmdNextQ");
        const int last = currentId();
        QCOMPARE(questionNumber(), QStringLiteral("60"));
        tickChoice(4);
        click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(currentId(), last);
        QCOMPARE(questionNumber(), QStringLiteral("60"));
        QCOMPARE(m_program->bank.marks(2, last).at(3), QLatin1Char('1'));
    }

    void endExamRightAfterATickCountsIt()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        const int id = currentId();
        tickChoice(2);
        click(WindowId::Exam, "cmdEndExam");
        QCOMPARE(m_program->bank.marks(1, id), QStringLiteral("0100"));
        QVERIFY(visible(WindowId::ScoreSheet));
    }

    void showAnswerNamesTheQuestionAndLeavesItsMarksUnwritten()
    {
        addExam(m_program->bank, 2);
        m_program->bank.exec(QStringLiteral("INSERT INTO showans (id) VALUES (999)"));
        m_program->startExam(2);
        click(WindowId::Exam, "CmdNextQ");
        const int id = currentId();
        tickChoice(3);
        click(WindowId::Exam, "Command1");
        QCOMPARE(m_program->bank.column(QStringLiteral("SELECT id FROM showans")), QVariantList{id});
        QCOMPARE(m_program->bank.marks(2, id), QStringLiteral("0000"));
        QVERIFY(control<QCheckBox>(WindowId::Exam, "Check3")->isChecked());
        click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(m_program->bank.marks(2, id), QStringLiteral("0010"));
    }

    void theExhibitButtonFollowsTheQuestion()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        QPushButton *exhibit = control<QPushButton>(WindowId::Exam, "Picture1");
        QCOMPARE(exhibit->accessibleName(), QStringLiteral("Exhibit"));
        for (int i = 0; i < 60; ++i) {
            const bool has = currentId() % 10 == 0;
            QCOMPARE(exhibit->isVisible(), has);
            QCOMPARE(m_program->app.globals().exhibitPath.value_or(QStringLiteral("(null)")),
                     has ? QStringLiteral("e%1.png").arg(currentId()) : QStringLiteral("(null)"));
            click(WindowId::Exam, "CmdNextQ");
        }
    }

    void aShortOrEmptyExamGivesTheDrawMessageAndGoesBack_data()
    {
        QTest::addColumn<int>("questions");
        QTest::newRow("59 questions") << 59;
        QTest::newRow("no questions") << 0;
    }
    void aShortOrEmptyExamGivesTheDrawMessageAndGoesBack()
    {
        QFETCH(int, questions);
        addExam(m_program->bank, 3, questions);
        m_program->startExam(3);
        QCOMPARE(m_program->fakes.prompts.texts().last(), QStringLiteral("Request is greated than the total number of records."));
        QVERIFY(!window(WindowId::Exam));
        QVERIFY(visible(WindowId::Main));
        QVERIFY(!visible(WindowId::StartNotice));
        QVERIFY(!visible(WindowId::TestInformation));
        QCOMPARE(m_program->app.globals().examQuestionNumber, 0);
    }

    void aMissingBankStopsTheStartWithAMessage()
    {
        QFile::remove(m_program->bank.bankPath());
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        QVERIFY(m_program->fakes.prompts.texts().last().contains(QStringLiteral("was not found")));
        QVERIFY(!window(WindowId::TestInformation));
        QVERIFY(visible(WindowId::Main));
        QVERIFY(!QFile::exists(m_program->bank.bankPath()));
    }

    void aTypedCharacterOrAHeaderClickAbandonsTheStart_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("typed character") << true;
        QTest::newRow("header click") << false;
    }
    void aTypedCharacterOrAHeaderClickAbandonsTheStart()
    {
        QFETCH(bool, typed);
        addExam(m_program->bank, 1);
        m_program->fakes.prompts.queueInput(QString());
        control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        QVERIFY(visible(WindowId::TestInformation));
        if (typed)
            QTest::keyClick(control<QWidget>(WindowId::TestInformation, "Text4"), Qt::Key_A);
        else
            QTest::mouseClick(control<QWidget>(WindowId::TestInformation, "Frame1"), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!visible(WindowId::TestInformation));
        QVERIFY(visible(WindowId::Main));
        QCOMPARE(m_program->app.globals().activeExam, 1);

        // The next pick shows it again, loaded anew.
        m_program->fakes.prompts.queueInput(QStringLiteral("Bo"));
        control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        QVERIFY(visible(WindowId::TestInformation));
        QCOMPARE(control<QLineEdit>(WindowId::TestInformation, "Text2")->text(), QStringLiteral("Authors"));
    }

    void theStartNoticeIgnoresEnterAndEscAndOpensNothingOutsideAnExam()
    {
        addExam(m_program->bank, 1);
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        click(WindowId::TestInformation, "Command1");
        QWidget *notice = window(WindowId::StartNotice);
        control<QPushButton>(WindowId::StartNotice, "OKButton")->setFocus();
        QTest::keyClick(notice, Qt::Key_Escape);
        QTest::keyClick(notice, Qt::Key_Return);
        QVERIFY(visible(WindowId::StartNotice));
        QVERIFY(!window(WindowId::Exam));

        control<QAction>(WindowId::Main, "menuFileSubExam2")->trigger(); // activeExam 22
        click(WindowId::StartNotice, "OKButton");
        QVERIFY(!window(WindowId::Exam));
        QVERIFY(visible(WindowId::StartNotice));

        click(WindowId::StartNotice, "CancelButton");
        QVERIFY(visible(WindowId::Main));
        QVERIFY(!visible(WindowId::StartNotice));
    }

    void closingTheExamByItsFrameAsksBeforeEnding()
    {
        addExam(m_program->bank, 2);
        m_program->startExam(2);
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::No);
        window(WindowId::Exam)->close();
        QVERIFY(visible(WindowId::Exam));
        QVERIFY(!window(WindowId::ScoreSheet));

        m_program->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        window(WindowId::Exam)->close();
        QVERIFY(visible(WindowId::ScoreSheet));
        QVERIFY(!visible(WindowId::Exam));
        QCOMPARE(m_program->fakes.prompts.texts().count(QStringLiteral("Do you want to end the exam now?")), 2);
    }

    void aSecondExamStartsAtQuestionOneWithClearBoxes()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        tickChoice(1);
        click(WindowId::Exam, "CmdNextQ");
        tickChoice(2);
        click(WindowId::Exam, "cmdEndExam");
        click(WindowId::ScoreSheet, "CmdExit");
        QVERIFY(visible(WindowId::Main));
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT sum(correctanswer1 + correctanswer2) FROM exam1")).toInt(), 0);

        m_program->startExam(1);
        QCOMPARE(questionNumber(), QStringLiteral("1"));
        QCOMPARE(ticks(), QStringLiteral("0000"));
        click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(questionNumber(), QStringLiteral("2"));
        QCOMPARE(ticks(), QStringLiteral("0000"));
    }
};

QTEST_MAIN(TestExamRoad)
#include "tst_examroad.moc"
