// The show-answer window, opened from a running exam with "Show Answer Now !":
// the key row of the question on screen, its own clock, its Exhibit button and
// Return, and that nothing clicked in it reaches the answer key.
#include "core/exam/TickClock.h"
#include "support/ProgramFixture.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Mixed questions (odd IDs single-answer with key (id % 4) + 1, even IDs
// multiple-answer with keys 1 and 3); IDs divisible by 3 carry the exhibit "key.png".
void addExam(BankFixture &bank, int exam)
{
    // The callback gets each question ID and returns its exhibit column: "key.png" for IDs
    // divisible by 3, Null otherwise.
    bank.addMixedQuestions(exam, 1, 60,
                           [](int id) { return id % 3 == 0 ? QVariant(QStringLiteral("key.png")) : QVariant(); });
    bank.addTestInformation();
}

// For odd IDs, id % 4 is 1 or 3, so the single mark lands in box 2 or 4: ID 5 gives "0100" and ID
// 7 gives "0001".
QString expectedKey(int id)
{
    if (id % 2 == 0)
        return QStringLiteral("1010");
    QString key(4, QLatin1Char('0'));
    key[id % 4] = QLatin1Char('1');
    return key;
}

} // namespace

// Drives the exam window and the show-answer window through a program fixture, finding each
// control by its object name.
class TestShowAnswer : public QObject
{
    Q_OBJECT

private:
    // Made afresh in init and dropped in cleanup, so no window, bank row or prompt carries from
    // one test to the next.
    std::unique_ptr<ProgramFixture> m_program;

    // The ID field of the exam window, that is, the question now on screen.
    int examId() { return m_program->control<QLineEdit>(WindowId::Exam, QStringLiteral("Text1"))->text().toInt(); }
    int shownId()
    {
        // The ID of the question whose key the show-answer window shows, read from its disabled ID
        // field.
        return m_program->control<QLineEdit>(WindowId::ShowAnswer, QStringLiteral("text2(1)"))->text().toInt();
    }
    QString clockText() { return m_program->control<QLabel>(WindowId::ShowAnswer, QStringLiteral("lblClock"))->text(); }
    // Ticks are driven by hand through this clock, so the clock text can be checked without
    // waiting for real time.
    TickClock *clock() { return m_program->window(WindowId::ShowAnswer)->findChild<TickClock *>(); }

    // The four key-mark boxes of the show-answer window as "1010".
    QString keyMarks()
    {
        // Box n becomes character n, so the result compares directly with expectedKey.
        QString marks;
        for (int n = 1; n <= 4; ++n)
            marks += m_program->control<QCheckBox>(WindowId::ShowAnswer, QStringLiteral("Check%1").arg(n))->isChecked()
                         ? QLatin1Char('1')
                         : QLatin1Char('0');
        return marks;
    }

    // Every key row of the exam, as one text: changes to any mark or explanation show in it.
    QString answerKey(int exam)
    {
        // Reads the doubled-number table (exam 3 reads exam33), which is the key table, not the
        // candidate's sheet; any changed mark or explanation changes the joined text.
        return m_program->bank
            .value(QStringLiteral("SELECT group_concat(ID || ':' || correctanswer1 || correctanswer2 || correctanswer3"
                                  " || correctanswer4 || explanation, '|') FROM exam%1%1")
                       .arg(exam))
            .toString();
    }

    // The IDs in showans, which Show Answer keeps at the one question asked about.
    QVariantList shownAnswerRows() { return m_program->bank.column(QStringLiteral("SELECT id FROM showans")); }

    // Fails the test at once if the exam window did not open, because every later step clicks in
    // it.
    void startExam(int exam)
    {
        m_program->startExam(exam);
        QVERIFY(m_program->isVisible(WindowId::Exam));
    }

    void showAnswer()
    {
        // Command1 is the exam window's show-answer button; the exam window must hide while the
        // key is up.
        m_program->click(WindowId::Exam, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(WindowId::ShowAnswer));
        QVERIFY(!m_program->isVisible(WindowId::Exam));
    }

    void returnToExam()
    {
        // Return destroys the show-answer window, so window() gives nothing afterwards rather than
        // a hidden window.
        m_program->click(WindowId::ShowAnswer, QStringLiteral("cmdEnd"));
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->window(WindowId::ShowAnswer));
    }

    // Moves on until the question on screen has (or has not) an exhibit.
    void nextUntilExhibit(bool exhibit)
    {
        // Bounded by the 60 questions of the exam, so a bank without the wanted kind ends the loop
        // and fails the check below.
        for (int i = 0; i < 60 && (examId() % 3 == 0) != exhibit; ++i)
            m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        QCOMPARE(examId() % 3 == 0, exhibit);
    }

    // The fixture's texts carry the ID, so a window showing another question's row fails here;
    // answers sit in text2(2) to text2(5), one past their number.
    void checkShowsKeyRow(int exam, int id)
    {
        QCOMPARE(shownId(), id);
        QCOMPARE(m_program->control<QTextEdit>(WindowId::ShowAnswer, QStringLiteral("text2(0)"))->toPlainText(),
                 QStringLiteral("Question %1 of exam %2").arg(id).arg(exam));
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(m_program->control<QTextEdit>(WindowId::ShowAnswer, QStringLiteral("text2(%1)").arg(n + 1))
                         ->toPlainText(),
                     QStringLiteral("Answer %1 of %2").arg(n).arg(id));
        QCOMPARE(keyMarks(), expectedKey(id));
        QCOMPARE(m_program->control<QTextEdit>(WindowId::ShowAnswer, QStringLiteral("Text3"))->toPlainText(),
                 QStringLiteral("Explanation of %1").arg(id));
    }

private slots:
    // A new program and bank for each test.
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        // Prompts are read while the fixture still exists, before reset destroys it.
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    // The same two requests are run for all three exams.
    void twoRequestsShowTheKeyRowOfEachQuestion_data()
    {
        QTest::addColumn<int>("exam");
        QTest::newRow("exam 1") << 1;
        QTest::newRow("exam 2") << 2;
        QTest::newRow("exam 3") << 3;
    }
    void twoRequestsShowTheKeyRowOfEachQuestion()
    {
        QFETCH(int, exam);
        addExam(m_program->bank, exam);
        startExam(exam);
        const int first = examId();
        showAnswer();
        checkShowsKeyRow(exam, first);
        // After the first request, showans holds only the question asked about.
        QCOMPARE(shownAnswerRows(), QVariantList{first});
        QWidget *form5 = m_program->window(WindowId::ShowAnswer);
        QCOMPARE(form5->objectName(), QStringLiteral("Form5"));
        QCOMPARE(form5->windowTitle(), QStringLiteral("Show Answer"));
        QVERIFY(form5->windowState().testFlag(Qt::WindowMaximized));
        // Even a single-answer question shows its key as check boxes.
        QVERIFY(form5->findChildren<QRadioButton *>().isEmpty()); // the key is always four boxes
        returnToExam();

        // A second request after moving on must show the new question, not the first one again.
        m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        const int second = examId();
        QVERIFY(second != first);
        showAnswer();
        checkShowsKeyRow(exam, second);
        QCOMPARE(shownAnswerRows(), QVariantList{second});
        returnToExam();
    }

    void theWindowCarriesItsCaptionsAndNames()
    {
        addExam(m_program->bank, 2);
        startExam(2);
        showAnswer();
        // The "text" property is read generically, so labels and buttons can be checked through
        // one lambda.
        const auto caption = [this](const char *name) {
            return m_program->control<QWidget>(WindowId::ShowAnswer, QString::fromLatin1(name))
                ->property("text")
                .toString();
        };
        QCOMPARE(caption("Label1"), QStringLiteral("Explanation"));
        QCOMPARE(caption("lblID"), QStringLiteral("ID"));
        QCOMPARE(caption("Label2"), QStringLiteral("Click \"Return\" to close this Window and resume test."));
        QCOMPARE(caption("Picture1"), QStringLiteral("E x h i b i t"));
        QCOMPARE(caption("cmdEnd"), QStringLiteral("&Return"));

        const QList<QPair<QString, QString>> names = {
            {QStringLiteral("Check1"), QStringLiteral("Correct choice 1")},
            {QStringLiteral("Check4"), QStringLiteral("Correct choice 4")},
            {QStringLiteral("text2(0)"), QStringLiteral("Question")},
            {QStringLiteral("text2(2)"), QStringLiteral("Answer 1")},
            {QStringLiteral("text2(5)"), QStringLiteral("Answer 4")},
            {QStringLiteral("Text3"), QStringLiteral("Explanation")},
            {QStringLiteral("text2(1)"), QStringLiteral("ID")},
        };
        for (const auto &[name, accessible] : names)
            QCOMPARE(m_program->control<QWidget>(WindowId::ShowAnswer, name)->accessibleName(), accessible);
        QCOMPARE(m_program->control<QLabel>(WindowId::ShowAnswer, QStringLiteral("lblClock"))->accessibleDescription(),
                 QStringLiteral("Time elapsed"));
        // The ID field cannot be edited.
        QVERIFY(!m_program->control<QLineEdit>(WindowId::ShowAnswer, QStringLiteral("text2(1)"))->isEnabled());
    }

    // The key marks only show: they are no tab stops, and each is read with
    // its answer. Tab goes down the screen from the question to Return.
    void theKeyMarksAreReadWithTheirAnswersAndTabSkipsThem()
    {
        addExam(m_program->bank, 1);
        startExam(1);
        showAnswer();
        for (int n = 1; n <= 4; ++n) {
            auto *mark = m_program->control<QCheckBox>(WindowId::ShowAnswer, QStringLiteral("Check%1").arg(n));
            // The marks take no focus, and each box's description repeats its answer text, so a
            // screen reader reads the two together.
            QCOMPARE(mark->focusPolicy(), Qt::NoFocus);
            QCOMPARE(mark->accessibleDescription(),
                     m_program->control<QTextEdit>(WindowId::ShowAnswer, QStringLiteral("text2(%1)").arg(n + 1))
                         ->toPlainText());
        }
        // Checkboxes and the disabled ID field are missing from this order, so Tab passes over
        // them.
        QCOMPARE(m_program->tabStops(WindowId::ShowAnswer),
                 QStringLiteral("text2(0) Picture1 text2(2) text2(3) text2(4) text2(5) Text3 cmdEnd"));
    }

    // Shows "ClockDisplay" until the first tick, then counts one second per tick as hh:mm:ss; the
    // second opening starts again from the placeholder.
    void theClockStartsAfreshAtEachOpening()
    {
        addExam(m_program->bank, 1);
        startExam(1);
        for (int opening = 1; opening <= 2; ++opening) {
            showAnswer();
            QCOMPARE(clockText(), QStringLiteral("ClockDisplay"));
            QVERIFY(clock()->isRunning());
            clock()->tick();
            QCOMPARE(clockText(), QStringLiteral("00:00:01"));
            clock()->tick();
            QCOMPARE(clockText(), QStringLiteral("00:00:02"));
            returnToExam();
        }
    }

    // Mouse, keyboard and a screen reader's toggle: the boxes keep showing the key, and the key stays.
    void clickingTheKeyMarksOrTypingStoresNothing()
    {
        // Exam 3's key table is exam33, so the snapshot below covers only that exam's key.
        addExam(m_program->bank, 3);
        startExam(3);
        const int id = examId();
        const QString before = answerKey(3);
        showAnswer();
        // Each box is tried three ways: a mouse click, Space with focus, and a direct toggle. None
        // may leave a mark changed.
        for (int n = 1; n <= 4; ++n) {
            auto *box = m_program->control<QCheckBox>(WindowId::ShowAnswer, QStringLiteral("Check%1").arg(n));
            QTest::mouseClick(box, Qt::LeftButton);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            box->toggle();
        }
        QCOMPARE(keyMarks(), expectedKey(id));
        auto *explanation = m_program->control<QTextEdit>(WindowId::ShowAnswer, QStringLiteral("Text3"));
        explanation->setFocus();
        // Typed keys must leave the explanation as it was.
        QTest::keyClicks(explanation, QStringLiteral("typed"));
        QCOMPARE(explanation->toPlainText(), QStringLiteral("Explanation of %1").arg(id));

        returnToExam();
        // Moving on stores the candidate's mark, which must land on the sheet and leave the key
        // table unchanged.
        m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        QCOMPARE(answerKey(3), before);
    }

    void closingByTheFrameIsReturn()
    {
        addExam(m_program->bank, 2);
        startExam(2);
        showAnswer();
        // Closing by the window frame acts like Return: the exam comes back and the window is
        // destroyed.
        m_program->window(WindowId::ShowAnswer)->close();
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->window(WindowId::ShowAnswer));
    }

    void anExhibitClickWithoutAnExhibitDoesNothing()
    {
        addExam(m_program->bank, 1);
        startExam(1);
        // Chooses a question without an exhibit, so the Exhibit button stays visible but has
        // nothing to open.
        nextUntilExhibit(false);
        showAnswer();
        QVERIFY(m_program->control<QPushButton>(WindowId::ShowAnswer, QStringLiteral("Picture1"))->isVisible());
        // Counts the prompts before the click, so any message the click raised would show as a
        // change.
        const qsizetype prompts = m_program->fakes.prompts.shown().size();
        m_program->click(WindowId::ShowAnswer, QStringLiteral("Picture1"));
        QVERIFY(m_program->isVisible(WindowId::ShowAnswer));
        QVERIFY(!m_program->window(WindowId::ExhibitViewer));
        QCOMPARE(m_program->fakes.prompts.shown().size(), prompts);
    }

    // The viewer goes back to the exam and leaves this window hidden; the next
    // request shows the question now on screen, with a new clock.
    void aWindowLeftThroughTheViewerGivesWayToTheNextQuestion()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // The picture is saved under the same relative name that the exhibit column holds, so the
        // viewer has a file to load.
        QVERIFY(picture.save(QStringLiteral("key.png")));
        addExam(m_program->bank, 2);
        startExam(2);
        nextUntilExhibit(true);
        const int first = examId();
        showAnswer();
        // One tick, so the clock has moved before the window is left through the viewer.
        clock()->tick();
        m_program->click(WindowId::ShowAnswer, QStringLiteral("Picture1"));
        QVERIFY(m_program->isVisible(WindowId::ExhibitViewer));
        QVERIFY(!m_program->isVisible(WindowId::ShowAnswer));
        QCOMPARE(
            m_program->control<QLabel>(WindowId::ExhibitViewer, QStringLiteral("Picture1"))->accessibleDescription(),
            QStringLiteral("key.png"));

        // Leaving the viewer goes straight to the exam; the show-answer window stays alive but
        // hidden, still on the old question with its clock running.
        m_program->click(WindowId::ExhibitViewer, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(WindowId::Exam));
        QVERIFY(!m_program->isVisible(WindowId::ExhibitViewer));
        QVERIFY(m_program->window(WindowId::ShowAnswer));
        QVERIFY(!m_program->isVisible(WindowId::ShowAnswer));
        QCOMPARE(shownId(), first);
        QVERIFY(clock()->isRunning());

        // A new request replaces that hidden window's content: new ID, its key, and a clock back
        // at the placeholder.
        m_program->click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        const int second = examId();
        showAnswer();
        QCOMPARE(shownId(), second);
        QCOMPARE(keyMarks(), expectedKey(second));
        QCOMPARE(clockText(), QStringLiteral("ClockDisplay"));
        returnToExam();
    }
};

// Widgets are built, so the full GUI test main is needed.
QTEST_MAIN(TestShowAnswer)
#include "tst_showanswer.moc"
