// The road of a timed exam, driven through the widgets as a candidate would:
// the Exam menu, the name prompt, the test information, the start notice, the
// exam window's questions, answers and moves, and End Exam.
#include "gui/platform/EndSignals.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <csignal>

namespace {

// Mixed questions (odd IDs single-answer with key (id % 4) + 1, even IDs
// multiple-answer with keys 1 and 3); every tenth carries an exhibit.
void addExam(BankFixture &bank, int exam, int count = 60, int firstId = 1)
{
    // Every ID divisible by ten gets a file name, e30.png for ID 30; all others get a null
    // exhibit.
    bank.addMixedQuestions(exam, firstId, count, [](int id) {
        return id % 10 == 0 ? QVariant(QStringLiteral("e%1.png").arg(id)) : QVariant();
    });
    bank.addTestInformation();
}

} // namespace

// Each slot drives a fresh fixture through the widgets by object name and checks what the bank's
// tables hold afterwards; cleanup fails a slot that left an unexpected prompt.
class TestExamRoad : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    ExamSession *session() { return m_program->app.flow().session(); }
    // The ID box is read as the ID of the question on screen; its parity tells single-answer (odd)
    // from multiple-answer (even).
    int currentId() { return m_program->control<QLineEdit>(WindowId::Exam, "Text1")->text().toInt(); }
    QString questionNumber() { return m_program->control<QLabel>(WindowId::Exam, "LblRec_Count")->text(); }

    // The four check boxes of the exam window as "1010".
    QString ticks()
    {
        // The check boxes are read even on a single-answer question, where they carry the option's
        // mark too.
        QString result;
        for (int n = 1; n <= 4; ++n)
            result += m_program->control<QCheckBox>(WindowId::Exam, QStringLiteral("Check%1").arg(n))->isChecked()
                          ? QLatin1Char('1')
                          : QLatin1Char('0');
        return result;
    }

    // Marks choice n as a candidate would: its option on a single-answer question, its box otherwise.
    void tickChoice(int n)
    {
        const bool single = m_program->control<QRadioButton>(WindowId::Exam, "Option1")->isVisible();
        // The name is built from the kind on screen, "Option3" or "Check3" for n = 3.
        m_program->click(WindowId::Exam, QStringLiteral("%1%2").arg(single ? "Option" : "Check").arg(n));
    }

    // Moves on until the question on screen has the wanted kind.
    void nextUntil(bool single)
    {
        // At most 60 Next clicks, so a bank with no question of the wanted kind cannot loop for
        // ever; the QCOMPARE then fails.
        for (int i = 0; i < 60 && (currentId() % 2 == 1) != single; ++i)
            m_program->click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(currentId() % 2 == 1, single);
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    // Markup in a bank's text or in the typed name is shown as written, never
    // interpreted: an image tag naming a device would otherwise be read.
    void markupFromTheBankOrTheNameIsShownAsWritten()
    {
        addExam(m_program->bank, 1);
        // The test name carries an image tag and bold markup.
        const QString testName = QStringLiteral("<img src=\"/dev/zero\"><b>Bold</b> test");
        m_program->bank.exec(QStringLiteral("UPDATE [Test Information] SET test_name = ?"), {testName});
        // The name mixes tags and an entity, which must come back untouched.
        const QString name = QStringLiteral("<b>Ada</b> &amp; <i>Bo</i>");
        m_program->fakes.prompts.queueInput(name);
        m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuExamsub1"))->trigger();
        auto *product = m_program->control<QLabel>(WindowId::TestInformation, QStringLiteral("lblProductName"));
        // Plain text format is what keeps the tag from being loaded.
        QCOMPARE(product->textFormat(), Qt::PlainText);
        QCOMPARE(product->text(), testName);
        m_program->click(WindowId::TestInformation, QStringLiteral("Command1"));
        m_program->click(WindowId::StartNotice, QStringLiteral("OKButton"));

        m_program->endExam();
        auto *candidate = m_program->control<QLabel>(WindowId::ScoreSheet, QStringLiteral("lblCandName"));
        QCOMPARE(candidate->textFormat(), Qt::PlainText);
        QCOMPARE(candidate->text(), name);
    }

    // A logout or shutdown mid-question keeps the marks on screen, and the
    // program ends in order; SIGTERM, SIGHUP and SIGINT all ask for it.
    void anEndAskedByTheSystemKeepsTheMarksOnScreen()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        const int id = currentId();
        tickChoice(1);
        // The tick is only on screen until the program ends in order.
        QCOMPARE(m_program->bank.marks(1, id), QStringLiteral("0000")); // not yet written
        m_program->app.endInOrder();
        // endInOrder writes the marks on screen and then calls the program end once.
        QCOMPARE(m_program->bank.marks(1, id), QStringLiteral("1000"));
        QCOMPARE(m_program->fakes.programEnd.calls, 1);

        EndSignals endSignals;
        QSignalSpy asked(&endSignals, &EndSignals::endRequested);
        // Each signal is raised in turn; the spy's count grows by one for each, from 1 to 3.
        for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
            QVERIFY(::raise(number) == 0);
            // QTRY_COMPARE waits in the event loop, since the request arrives after raise has
            // returned.
            QTRY_COMPARE(asked.count(), number == SIGTERM ? 1 : number == SIGHUP ? 2 : 3);
        }
    }

    void aWholeExamFromTheMenuToTheScoreSheet()
    {
        addExam(m_program->bank, 2);
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada Lovelace"));
        // Exam 2 is picked from its own menu entry.
        m_program->control<QAction>(WindowId::Main, "mnuExamsub2")->trigger();
        QVERIFY(!session()); // the pick alone starts nothing

        // The test information: the first row of "Test Information", over the main window.
        QVERIFY(m_program->isVisible(WindowId::TestInformation));
        QVERIFY(m_program->isVisible(WindowId::Main));
        QCOMPARE(m_program->control<QLabel>(WindowId::TestInformation, "lblVersion")->text(),
                 QStringLiteral("Version 2.5.1"));
        QCOMPARE(m_program->control<QLabel>(WindowId::TestInformation, "lblProductName")->text(),
                 QStringLiteral("Practice test"));
        // Text6 shows the question count.
        QCOMPARE(m_program->control<QLineEdit>(WindowId::TestInformation, "Text6")->text(), QStringLiteral("60"));
        QCOMPARE(m_program->control<QPlainTextEdit>(WindowId::TestInformation, "Text5")->toPlainText(),
                 QStringLiteral("The disclaimer"));

        // Command1 moves from the test information to the start notice.
        m_program->click(WindowId::TestInformation, "Command1");
        QVERIFY(m_program->isVisible(WindowId::StartNotice));
        QVERIFY(!m_program->isVisible(WindowId::TestInformation));
        QCOMPARE(m_program->window(WindowId::StartNotice)->windowTitle(), QStringLiteral("Please Note..."));
        QCOMPARE(m_program->control<QLabel>(WindowId::StartNotice, "Label1")->text(),
                 QStringLiteral("You will have 60 questions and have to answer in 90 minutes or less. "));

        // OK on the notice opens the exam window and hides the main window.
        m_program->click(WindowId::StartNotice, "OKButton");
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->isVisible(WindowId::Main));
        QVERIFY(!m_program->isVisible(WindowId::StartNotice));
        QVERIFY(!m_program->isVisible(WindowId::TestInformation));
        QCOMPARE(m_program->window(WindowId::Exam)->windowTitle(), QStringLiteral("Exam #2"));
        QVERIFY(m_program->window(WindowId::Exam)->windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(session());
        QCOMPARE(session()->exam(), 2);
        QCOMPARE(session()->candidateName(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(questionNumber(), QStringLiteral("1"));
        // The draw is stored in tblRandom: 60 rows, with sl_no 1 holding the question on screen.
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 60);
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT ID FROM tblRandom WHERE sl_no = 1")).toInt(),
                 currentId());
        QCOMPARE(m_program->control<QTextEdit>(WindowId::Exam, "text2(0)")->toPlainText(),
                 QStringLiteral("Question %1 of exam 2").arg(currentId()));
        // text2(5) is the fourth answer box, since text2(3) is not among the answer boxes.
        QCOMPARE(m_program->control<QTextEdit>(WindowId::Exam, "text2(5)")->toPlainText(),
                 QStringLiteral("Answer 4 of %1").arg(currentId()));

        // Answer every question rightly but the last, moving with Next.
        for (int number = 1; number <= 60; ++number) {
            QCOMPARE(questionNumber(), QString::number(number));
            const int id = currentId();
            if (number < 60) {
                // An odd ID takes option (id % 4) + 1, so ID 7 clicks Option4; an even ID takes
                // choices 1 and 3.
                if (id % 2 == 1) {
                    m_program->click(WindowId::Exam, QStringLiteral("Option%1").arg(id % 4 + 1));
                } else {
                    m_program->click(WindowId::Exam, "Check1");
                    m_program->click(WindowId::Exam, "Check3");
                }
            }
            // Next on question 60 stays there, so the loop ends on the last question.
            m_program->click(WindowId::Exam, "CmdNextQ");
        }
        QCOMPARE(questionNumber(), QStringLiteral("60"));
        m_program->endExam();

        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        QVERIFY(!m_program->isVisible(WindowId::Exam));
        QCOMPARE(m_program->control<QLabel>(WindowId::ScoreSheet, "lblCandName")->text(),
                 QStringLiteral("Ada Lovelace"));
        // The pass mark is 700 of 1000.
        QCOMPARE(m_program->control<QLabel>(WindowId::ScoreSheet, "lblPassScore")->text(), QStringLiteral("700/1000"));
        // 59 right of 60 comes to about 983, so the score starts with 98.
        QVERIFY(m_program->control<QLabel>(WindowId::ScoreSheet, "lblScoreObtained")
                    ->text()
                    .startsWith(QStringLiteral("98")));
        QCOMPARE(m_program->control<QLabel>(WindowId::ScoreSheet, "Label1")->text(),
                 QStringLiteral("Congratulations!"));
        // Rows whose four correctanswer columns agree between exam2 and exam22 are the rightly
        // answered questions, 59 of them.
        QCOMPARE(m_program->bank
                     .value(QStringLiteral(
                         "SELECT count(*) FROM exam2 e JOIN exam22 k USING (ID) WHERE"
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
        QVERIFY(m_program->control<QRadioButton>(WindowId::Exam, "Option1")->isVisible());
        QVERIFY(!m_program->control<QCheckBox>(WindowId::Exam, "Check1")->isVisible());
        const int id = currentId();
        const QString number = questionNumber();
        // Option3 after Option1 leaves only the third choice marked.
        m_program->click(WindowId::Exam, "Option1");
        m_program->click(WindowId::Exam, "Option3");
        QCOMPARE(ticks(), QStringLiteral("0010"));

        m_program->click(WindowId::Exam, "CmdNextQ");
        // Next writes the marks of the question it leaves.
        QCOMPARE(m_program->bank.marks(1, id), QStringLiteral("0010"));
        m_program->click(WindowId::Exam, "cmdPrevQ");
        QCOMPARE(currentId(), id);
        QCOMPARE(questionNumber(), number);
        // Coming back shows the stored mark again.
        QVERIFY(m_program->control<QRadioButton>(WindowId::Exam, "Option3")->isChecked());
        QVERIFY(!m_program->control<QRadioButton>(WindowId::Exam, "Option1")->isChecked());

        // The keyboard selects options too, by the same rule.
        QRadioButton *option2 = m_program->control<QRadioButton>(WindowId::Exam, "Option2");
        option2->setFocus();
        // Space on a focused option selects it the same way, replacing the third.
        QTest::keyClick(option2, Qt::Key_Space);
        QCOMPARE(ticks(), QStringLiteral("0100"));
    }

    void aMultipleAnswerQuestionStoresEveryTick()
    {
        addExam(m_program->bank, 3);
        m_program->startExam(3);
        nextUntil(false);
        QVERIFY(m_program->control<QCheckBox>(WindowId::Exam, "Check1")->isVisible());
        QVERIFY(!m_program->control<QRadioButton>(WindowId::Exam, "Option1")->isVisible());
        const int id = currentId();
        // Ticking all four and then unticking choice 2 leaves 1, 3 and 4.
        for (const char *box : {"Check1", "Check2", "Check3", "Check4"})
            m_program->click(WindowId::Exam, box);
        m_program->click(WindowId::Exam, "Check2");
        m_program->click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(m_program->bank.marks(3, id), QStringLiteral("1011"));
    }

    void aTypeOtherThanExactlySingleAnswerShowsCheckBoxes_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<bool>("options");
        // Only the exact text "single_answer" gives options; other case, a trailing blank, an
        // empty string and null all show check boxes.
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
        // Every question of exam 1 gets the type of the row.
        m_program->bank.exec(QStringLiteral("UPDATE exam1 SET question_type = ?"), {type});
        m_program->startExam(1);
        QCOMPARE(m_program->control<QRadioButton>(WindowId::Exam, "Option4")->isVisible(), options);
        QCOMPARE(m_program->control<QCheckBox>(WindowId::Exam, "Check4")->isVisible(), !options);
    }

    void nextAtTheLastAndPreviousAtTheFirstKeepTheQuestionAndStoreMarks()
    {
        addExam(m_program->bank, 2);
        m_program->startExam(2);
        const int first = currentId();
        // The fourth choice is ticked before Previous, so Previous must write it.
        tickChoice(4);
        // Previous on question 1 stays on it but still writes its marks.
        m_program->click(WindowId::Exam, "cmdPrevQ");
        QCOMPARE(currentId(), first);
        QCOMPARE(questionNumber(), QStringLiteral("1"));
        QCOMPARE(m_program->bank.marks(2, first).at(3), QLatin1Char('1'));
        QCOMPARE(session()->questionNumber(), 1);

        // 59 Next clicks reach question 60.
        for (int i = 1; i < 60; ++i)
            m_program->click(WindowId::Exam, "CmdNextQ");
        const int last = currentId();
        QCOMPARE(questionNumber(), QStringLiteral("60"));
        tickChoice(4);
        // Next on question 60 stays on it and also writes its marks.
        m_program->click(WindowId::Exam, "CmdNextQ");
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
        // End Exam writes the marks on screen before scoring.
        m_program->endExam();
        QCOMPARE(m_program->bank.marks(1, id), QStringLiteral("0100"));
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
    }

    void showAnswerNamesTheQuestionAndLeavesItsMarksUnwritten()
    {
        addExam(m_program->bank, 2);
        // A stale ID in showans, which Show Answer must replace.
        m_program->bank.exec(QStringLiteral("INSERT INTO showans (id) VALUES (999)"));
        m_program->startExam(2);
        m_program->click(WindowId::Exam, "CmdNextQ");
        const int id = currentId();
        tickChoice(3);
        // Command1 is Show Answer here: showans then holds just this question's ID.
        m_program->click(WindowId::Exam, "Command1");
        QCOMPARE(m_program->bank.column(QStringLiteral("SELECT id FROM showans")), QVariantList{id});
        // Show Answer writes no marks; the tick stays on screen and is written by the next move.
        QCOMPARE(m_program->bank.marks(2, id), QStringLiteral("0000"));
        QVERIFY(m_program->control<QCheckBox>(WindowId::Exam, "Check3")->isChecked());
        m_program->click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(m_program->bank.marks(2, id), QStringLiteral("0010"));
    }

    void theExhibitButtonFollowsTheQuestion()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        // The exhibits are written as 8×8 files under the names the bank gives, e10.png to
        // e60.png, in the working folder.
        for (int id = 10; id <= 60; id += 10) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(QStringLiteral("e%1.png").arg(id)));
        }
        QPushButton *exhibit = m_program->control<QPushButton>(WindowId::Exam, "Picture1");
        QVERIFY(exhibit->accessibleName().contains(QStringLiteral("Diagram"))); // the word the button shows
        // 60 Next clicks walk every question; the last one stays on question 60.
        for (int i = 0; i < 60; ++i) {
            const int id = currentId();
            const bool has = id % 10 == 0;
            QCOMPARE(exhibit->isVisible(), has);
            if (has) {
                // The button shows the picture of the question on screen, and Return comes back to it.
                m_program->click(WindowId::Exam, "Picture1");
                QVERIFY(m_program->isVisible(WindowId::ExhibitViewer));
                // The viewer's accessible description names the file it shows.
                QCOMPARE(m_program->control<QLabel>(WindowId::ExhibitViewer, "Picture1")->accessibleDescription(),
                         QStringLiteral("e%1.png").arg(id));
                // Command1 of the viewer returns to the same question.
                m_program->click(WindowId::ExhibitViewer, "Command1");
                QVERIFY(m_program->isVisible(WindowId::Exam));
                QCOMPARE(currentId(), id);
            }
            m_program->click(WindowId::Exam, "CmdNextQ");
        }
    }

    // Tab follows the screen: the top line, the question and its exhibit, the
    // choices, the overview, then Next first of the buttons and End Exam last;
    // the answer texts are read with their choices and are no stops of their own.
    void tabFollowsTheScreenWithNextFirstAndEndExamLast()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        // The fixed tail of stops, each with its leading space, after the choices.
        const QString buttons =
            QStringLiteral(" lstQuestions CmdNextQ cmdPrevQ Command1 cmdEndExam Text1 chkMarkForReview LblPause");
        // The exhibit button follows the question only when the question on screen has one.
        const auto question = [this] {
            return m_program->control<QWidget>(WindowId::Exam, "Picture1")->isVisible()
                       ? QStringLiteral("text2(0) Picture1")
                       : QStringLiteral("text2(0)");
        };
        nextUntil(false);
        QCOMPARE(m_program->tabStops(WindowId::Exam),
                 question() + QStringLiteral(" Check1 Check2 Check3 Check4") + buttons);
        nextUntil(true);
        QCOMPARE(m_program->tabStops(WindowId::Exam), question() + QStringLiteral(" Option1") + buttons);
        // Moves on to a question whose ID is divisible by ten, so the exhibit is shown.
        while (currentId() % 10 != 0) // a question with an exhibit
            m_program->click(WindowId::Exam, "CmdNextQ");
        const QString withExhibit = m_program->tabStops(WindowId::Exam);
        QVERIFY2(withExhibit.startsWith(QStringLiteral("text2(0) Picture1 ")), qPrintable(withExhibit));
        // The answer boxes must not appear as stops of their own.
        for (const char *answer : {"text2(1)", "text2(2)", "text2(4)", "text2(5)"})
            QVERIFY2(!withExhibit.contains(QString::fromLatin1(answer)), qPrintable(withExhibit));
    }

    // After every move the focus is on the question, from wherever it was, so a
    // screen reader reads the new question (that it is announced again when
    // the focus was there already is seen through the accessibility bus, in
    // a11y_exam_by_keyboard). Its number is read with its caption.
    void everyMovePutsTheFocusOnTheNewQuestion()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        QWidget *exam = m_program->window(WindowId::Exam);
        // The window is made active so focusWidget reports the focus for real.
        exam->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(exam));
        auto *question = m_program->control<QTextEdit>(WindowId::Exam, "text2(0)");
        QCOMPARE(QApplication::focusWidget(), question);
        QCOMPARE(m_program->control<QLabel>(WindowId::Exam, "LblRec_Count")->accessibleName(),
                 QStringLiteral("Question No. 1"));

        // A choice by number: its option button or its check box, whichever is on screen.
        auto control = [this](const QString &name) -> QWidget * {
            if (!name.startsWith(QStringLiteral("choice")))
                return m_program->control<QWidget>(WindowId::Exam, name);
            auto *option = m_program->control<QWidget>(WindowId::Exam, QStringLiteral("Option") + name.back());
            return option->isVisible()
                       ? option
                       : m_program->control<QWidget>(WindowId::Exam, QStringLiteral("Check") + name.back());
        };
        // Each move sets the focus on a control and presses Alt+N or Alt+P; the numbers go 1 → 2 →
        // 3 → 2 → 3 → 2.
        const struct {
            const char *focusOn;
            Qt::Key key;
            const char *expectedNumber;
        } moves[] = {{"choice2", Qt::Key_N, "2"},
                     {"CmdNextQ", Qt::Key_N, "3"},
                     {"choice3", Qt::Key_P, "2"},
                     {"text2(0)", Qt::Key_N, "3"},
                     {"cmdEndExam", Qt::Key_P, "2"}};
        for (const auto &move : moves) {
            QWidget *from = control(QString::fromLatin1(move.focusOn));
            from->setFocus();
            QCOMPARE(QApplication::focusWidget(), from);
            QTest::keyClick(QApplication::focusWidget(), move.key, Qt::AltModifier);
            QTRY_COMPARE(questionNumber(),
                         QString::fromLatin1(move.expectedNumber)); // a mnemonic clicks a moment later
            // Whatever had the focus, it ends on the question text.
            QCOMPARE(QApplication::focusWidget(), question);
            QCOMPARE(m_program->control<QLabel>(WindowId::Exam, "LblRec_Count")->accessibleName(),
                     QStringLiteral("Question No. ") + QString::fromLatin1(move.expectedNumber));
        }
    }

    // The focused control, the flat Diagram button and a small choice box
    // among them, has a frame around it that stands out from the window's
    // grey by a contrast of at least 3:1.
    void theFocusIsFramedClearly()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        // An exhibit file for ID 10 lets the Diagram button show there.
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(QStringLiteral("e10.png")));
        while (currentId() != 10)
            m_program->click(WindowId::Exam, "CmdNextQ");
        QWidget *exam = m_program->window(WindowId::Exam);
        exam->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(exam));
        // Relative luminance: each sRGB channel is linearised and then weighted; white gives 1 and
        // black 0, so black on white has a contrast of (1 + 0.05) / (0 + 0.05) = 21.
        const auto luminance = [](const QColor &colour) {
            const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
                   + 0.0722 * channel(colour.blueF());
        };
        const double background = luminance(exam->palette().color(QPalette::Window));
        for (const char *name : {"Picture1", "Check1", "Option1"}) {
            auto *control = m_program->control<QWidget>(WindowId::Exam, QString::fromLatin1(name));
            // Only one of Check1 and Option1 is on screen, so the hidden one is skipped.
            if (!control->isVisible())
                continue;
            control->setFocus();
            const auto *frame = exam->findChild<QFocusFrame *>();
            QVERIFY2(frame && frame->isVisible(), name);
            const QRect around(control->mapTo(exam, QPoint(0, 0)), control->size());
            const QRect framed(frame->mapTo(exam, QPoint(0, 0)), frame->size());
            // The frame must enclose the control and be larger than it.
            QVERIFY2(framed.contains(around) && framed != around, name);
            // The pixel is taken on the frame's left edge at its middle height, where the frame
            // itself is drawn.
            const QColor drawn = exam->grab().toImage().pixelColor(framed.left(), framed.center().y());
            const double lighter = std::max(luminance(drawn), background);
            const double darker = std::min(luminance(drawn), background);
            // The contrast is the lighter luminance plus 0.05 over the darker plus 0.05, and must
            // be at least 3.
            QVERIFY2((lighter + 0.05) / (darker + 0.05) >= 3.0, name);
        }
    }

    // A choice is read as "Choice n" with its answer text, on every question
    // and whichever kind of box it has.
    void eachChoiceIsReadWithItsAnswer()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        // Choices 1 to 4 map to these boxes; text2(3) is not an answer box.
        const char *answerBoxes[] = {"text2(1)", "text2(2)", "text2(4)", "text2(5)"};
        for (int question = 0; question < 4; ++question) {
            for (int n = 1; n <= 4; ++n) {
                const QString answer =
                    m_program->control<QTextEdit>(WindowId::Exam, QString::fromLatin1(answerBoxes[n - 1]))
                        ->toPlainText();
                QVERIFY(!answer.isEmpty());
                // Both the option and the check box are checked, whichever of the two is visible.
                for (const QString &box : {QStringLiteral("Option%1").arg(n), QStringLiteral("Check%1").arg(n)}) {
                    auto *button = m_program->control<QAbstractButton>(WindowId::Exam, box);
                    QCOMPARE(button->accessibleName(), QStringLiteral("Choice %1").arg(n));
                    QCOMPARE(button->accessibleDescription(), answer);
                }
            }
            m_program->click(WindowId::Exam, "CmdNextQ");
        }
    }

    void aShortOrEmptyExamGivesTheDrawMessageAndGoesBack_data()
    {
        QTest::addColumn<int>("questions");
        QTest::newRow("59 questions") << 59;
        // 59 questions fall short of the draw of 60, as does an empty exam.
        QTest::newRow("no questions") << 0;
    }
    void aShortOrEmptyExamGivesTheDrawMessageAndGoesBack()
    {
        QFETCH(int, questions);
        addExam(m_program->bank, 3, questions);
        m_program->startExam(3);
        // The message text is compared exactly as the program shows it.
        QCOMPARE(m_program->fakes.prompts.texts().last(),
                 QStringLiteral("Request is greated than the total number of records."));
        QVERIFY(!m_program->window(WindowId::Exam));
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(!m_program->isVisible(WindowId::StartNotice));
        QVERIFY(!m_program->isVisible(WindowId::TestInformation));
        QVERIFY(!session());
        // A failed draw leaves tblRandom empty.
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 0);
    }

    void aMissingBankStopsTheStartWithAMessage()
    {
        // With the bank file gone the start reports it and must not create the file again.
        QFile::remove(m_program->bank.bankPath());
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        m_program->control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        QVERIFY(m_program->fakes.prompts.texts().last().contains(QStringLiteral("was not found")));
        QVERIFY(!m_program->window(WindowId::TestInformation));
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(!QFile::exists(m_program->bank.bankPath()));
    }

    // A name of blanks is asked for again (the score sheet, the history and
    // the offer of an unfinished exam show it); Cancel abandons the start.
    void aBlankNameIsAskedAgainAndCancelAbandonsTheStart()
    {
        addExam(m_program->bank, 1);
        // Cancel at the name prompt abandons the start before any window opens.
        m_program->fakes.prompts.queueCancel();
        m_program->control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        QVERIFY(!m_program->window(WindowId::TestInformation));
        QVERIFY(m_program->isVisible(WindowId::Main));

        m_program->fakes.prompts.clear();
        // An empty name and a name of blanks are each refused with an explanation before the
        // prompt repeats.
        m_program->fakes.prompts.queueInput(QString());
        m_program->fakes.prompts.queueInput(QStringLiteral("  "));
        m_program->fakes.prompts.queueInput(QStringLiteral(" Ada "));
        m_program->control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        const QList<FakePrompts::Shown> &shown = m_program->fakes.prompts.shown();
        QCOMPARE(shown.size(), 5); // name, why, name, why, name
        QCOMPARE(shown.at(1).text, QStringLiteral("Please type your name: the score sheet and the history of "
                                                  "attempts show it."));
        // The fifth prompt is the third asking for the name.
        QCOMPARE(shown.at(4).text, QStringLiteral("Please Type your Name"));
        QVERIFY(m_program->isVisible(WindowId::TestInformation));
        m_program->click(WindowId::TestInformation, "Command1");
        m_program->click(WindowId::StartNotice, "OKButton");
        QCOMPARE(session()->candidateName(), QStringLiteral(" Ada ")); // kept as typed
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
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        m_program->control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        QVERIFY(m_program->isVisible(WindowId::TestInformation));
        // Either a typed character in the description or a click on the header frame at (2, 2)
        // abandons the start.
        if (typed)
            QTest::keyClick(m_program->control<QWidget>(WindowId::TestInformation, "Text4"), Qt::Key_A);
        else
            QTest::mouseClick(m_program->control<QWidget>(WindowId::TestInformation, "Frame1"), Qt::LeftButton, {},
                              QPoint(2, 2));
        QVERIFY(!m_program->isVisible(WindowId::TestInformation));
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(!m_program->window(WindowId::Exam));
        QVERIFY(!session());

        // The next pick shows it again, loaded anew, and leads to the exam under the new name.
        m_program->fakes.prompts.queueInput(QStringLiteral("Bo"));
        m_program->control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        QVERIFY(m_program->isVisible(WindowId::TestInformation));
        // The test information is loaded anew, with its author box filled again.
        QCOMPARE(m_program->control<QLineEdit>(WindowId::TestInformation, "Text2")->text(), QStringLiteral("Authors"));
        m_program->click(WindowId::TestInformation, "Command1");
        m_program->click(WindowId::StartNotice, "OKButton");
        QCOMPARE(m_program->window(WindowId::Exam)->windowTitle(), QStringLiteral("Exam #1"));
        QCOMPARE(session()->candidateName(), QStringLiteral("Bo"));
    }

    // Tab and Shift+Tab go from box to box and type nothing; a typed
    // character still abandons the start.
    void tabMovesBetweenTheTestInformationBoxes()
    {
        addExam(m_program->bank, 1);
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        m_program->control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        // Command1 comes first, then the boxes in order.
        QCOMPARE(m_program->tabStops(WindowId::TestInformation),
                 QStringLiteral("Command1 Text1 Text2 Text3 Text4 Text5 Text6"));
        auto *description = m_program->control<QPlainTextEdit>(WindowId::TestInformation, "Text4");
        const QString text = description->toPlainText();
        description->setFocus();
        QTest::keyClick(description, Qt::Key_Tab);
        // Tab leaves the description box for the next one instead of typing a tab.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), description);
        // Neither Tab nor Shift+Tab changed the text.
        QCOMPARE(description->toPlainText(), text);
        QVERIFY(m_program->isVisible(WindowId::TestInformation));
        // Any other character still abandons the start.
        QTest::keyClick(description, Qt::Key_X);
        QVERIFY(!m_program->isVisible(WindowId::TestInformation));
    }

    void theStartNoticeIgnoresEnterAndEscAndOpensNothingOutsideAnExam()
    {
        addExam(m_program->bank, 1);
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        m_program->control<QAction>(WindowId::Main, "mnuExamsub1")->trigger();
        m_program->click(WindowId::TestInformation, "Command1");
        QWidget *notice = m_program->window(WindowId::StartNotice);
        m_program->control<QPushButton>(WindowId::StartNotice, "OKButton")->setFocus();
        // Escape and Return leave the notice open and start nothing.
        QTest::keyClick(notice, Qt::Key_Escape);
        QTest::keyClick(notice, Qt::Key_Return);
        QVERIFY(m_program->isVisible(WindowId::StartNotice));
        QVERIFY(!m_program->window(WindowId::Exam));

        // A review pick while the notice is open makes its OK open no exam.
        m_program->control<QAction>(WindowId::Main, "menuFileSubExam2")->trigger(); // a review pick
        m_program->click(WindowId::StartNotice, "OKButton");
        QVERIFY(!m_program->window(WindowId::Exam));
        QVERIFY(m_program->isVisible(WindowId::StartNotice));

        // Cancel closes the notice and returns to the main window.
        m_program->click(WindowId::StartNotice, "CancelButton");
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(!m_program->isVisible(WindowId::StartNotice));
    }

    void closingTheExamByItsFrameAsksBeforeEnding()
    {
        addExam(m_program->bank, 2);
        m_program->startExam(2);
        // With every question answered, End Exam's question about open questions does not apply;
        // closing by the frame asks its own.
        m_program->answerEveryQuestion(); // with nothing open, the frame asks its own question
        m_program->fakes.prompts.queueAnswer(Prompts::Answer::No);
        // No keeps the exam window and shows no score sheet.
        m_program->window(WindowId::Exam)->close();
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->window(WindowId::ScoreSheet));

        m_program->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        m_program->window(WindowId::Exam)->close();
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        QVERIFY(!m_program->isVisible(WindowId::Exam));
        // The same question was asked once for each close.
        QCOMPARE(m_program->fakes.prompts.texts().count(QStringLiteral("Do you want to end the exam now?")), 2);
    }

    void aSecondExamStartsAtQuestionOneWithClearBoxes()
    {
        addExam(m_program->bank, 1);
        m_program->startExam(1);
        tickChoice(1);
        m_program->click(WindowId::Exam, "CmdNextQ");
        tickChoice(2);
        m_program->endExam();
        m_program->click(WindowId::ScoreSheet, "CmdExit");
        QVERIFY(m_program->isVisible(WindowId::Main));
        // Exit clears exam 1's marks, so no correctanswer column keeps a tick.
        QCOMPARE(
            m_program->bank.value(QStringLiteral("SELECT sum(correctanswer1 + correctanswer2) FROM exam1")).toInt(), 0);

        m_program->startExam(1);
        // The new start begins at question 1 with no box ticked, on this question and on the next.
        QCOMPARE(questionNumber(), QStringLiteral("1"));
        QCOMPARE(session()->questionNumber(), 1);
        QCOMPARE(ticks(), QStringLiteral("0000"));
        m_program->click(WindowId::Exam, "CmdNextQ");
        QCOMPARE(questionNumber(), QStringLiteral("2"));
        QCOMPARE(ticks(), QStringLiteral("0000"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot in turn.
QTEST_MAIN(TestExamRoad)
#include "tst_examroad.moc"
