// The wrong-answer windows (Form41, Form42, Form43), reached as a candidate
// reaches them: an exam just scored, the score sheet on screen, View Answers.
#include "support/ProgramFixture.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

namespace {

// The candidate's boxes of answers 1..4, as each window names them.
const QStringList kYourChoiceBoxes[] = {
    {"ChkYourChoice1", "ChkYourChoice2", "ChkYourChoice3", "ChkYourChoice4"},
    {"ChkYourChoice1", "Check3", "Check2", "Check1"},
    {"ChkYourChoice1", "Check1", "Check2", "Check3"},
};
// The correct-choice boxes carry the same four names in all three windows.
const QStringList kCorrectBoxes{"Chk1", "chk2", "ch3", "Ch4"};

// Indexed by exam number minus one, like kYourChoiceBoxes.
constexpr WindowId kWindows[] = {WindowId::WrongAnswers1, WindowId::WrongAnswers2, WindowId::WrongAnswers3};

// A wrongly answered question: its key and the candidate's marks differ.
struct Wrong {
    // The question's ID in the exam table.
    int id;
    // The correct answers, numbered 1 to 4.
    QList<int> key;
    // The candidate's marks; an empty list means the question was left blank.
    QList<int> marks;
    // The exhibit's file name. Left as a Null QVariant it means no exhibit, and an empty string is
    // tried separately.
    QVariant diagram = {};
};

} // namespace

// Each test builds an exam in the bank, ends it as the candidate, and works the wrong-answer
// window through its buttons, boxes and exhibit.
class TestWrongAnswers : public QObject
{
    Q_OBJECT

private:
    // Made afresh for each test by init.
    std::unique_ptr<ProgramFixture> m_program;
    // Stays 0 until prepareExam sets it. shownId and yourTicks index with m_exam - 1, so they need
    // prepareExam first.
    int m_exam = 0;

    // The wrong-answer window of the exam prepared.
    WindowId shownId() const { return kWindows[m_exam - 1]; }
    // Returns null for a window not yet made; the window checks in the first test rely on this.
    QWidget *wrongAnswers() { return m_program->window(shownId()); }

    // 60 questions of the exam, all drawn (in the order 60, 59, .. 1) and
    // answered right except the wrong ones given; five more, never drawn and
    // never answered, must not show.
    void prepareExam(int exam, const QList<Wrong> &wrong)
    {
        m_exam = exam;
        BankFixture &bank = m_program->bank;
        // The 65 questions and the draw are written in a single transaction, committed only after
        // the draw is stored.
        bank.exec(QStringLiteral("BEGIN"));
        for (int id = 1; id <= 65; ++id) {
            // A linear search of the given wrong answers for this ID.
            const auto found = std::find_if(wrong.cbegin(), wrong.cend(), [id](const Wrong &w) { return w.id == id; });
            // Any other ID gets the key id % 4 + 1. IDs up to 60 get the same mark, so they are
            // right; for example, ID 7 has key 4 and mark 4. IDs 61 to 65 get no mark, so they
            // differ from their key but are never drawn.
            if (found != wrong.cend())
                bank.addQuestion(exam, {id, {}, found->key, found->marks, found->diagram});
            else
                bank.addQuestion(exam, {id, {}, {id % 4 + 1}, id <= 60 ? QList<int>{id % 4 + 1} : QList<int>{}});
        }
        // The recursive query counts i from 1 to 60 and stores sl_no 61 - i for ID i. ID 60 gets
        // slot 1 and ID 1 gets slot 60, so a higher ID is always shown first.
        bank.exec(QStringLiteral("INSERT INTO tblRandom (sl_no, ID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                                 " SELECT i + 1 FROM n WHERE i < 60) SELECT 61 - i, i FROM n"));
        bank.exec(QStringLiteral("COMMIT"));
    }

    // The exam ended with End Exam, its score sheet, then View Answers.
    QWidget *viewAnswers()
    {
        m_program->endStoredExam(m_exam, QStringLiteral("Ada"));
        // CmdAnswers is the score sheet's View Answers button.
        m_program->click(WindowId::ScoreSheet, "CmdAnswers");
        return wrongAnswers();
    }

    // Text1 holds the question.
    QString question() { return m_program->control<QTextEdit>(shownId(), QStringLiteral("Text1"))->toPlainText(); }
    // One character per box, in the order given. For example, boxes 3 and 4 checked give "0011".
    QString ticks(const QStringList &boxes)
    {
        QString result;
        for (const QString &name : boxes)
            result += m_program->control<QCheckBox>(shownId(), name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return result;
    }
    QString correctTicks() { return ticks(kCorrectBoxes); }
    // The candidate's boxes differ in name by window, so they are picked by the exam prepared.
    QString yourTicks() { return ticks(kYourChoiceBoxes[m_exam - 1]); }
    bool exhibitShown() { return m_program->control<QPushButton>(shownId(), QStringLiteral("Picture1"))->isVisible(); }

    // A small picture in the bank's folder, where exhibits are looked for.
    static bool savePicture(const QString &name)
    {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // Returns whether the file was written; callers check this before opening the window.
        return picture.save(name);
    }
    // Clicks Exhibit: the picture the viewer shows, after which Return goes
    // back. Empty when no viewer opens.
    QString openExhibit()
    {
        // Exhibit opens the viewer only when the question has a picture to show.
        m_program->click(shownId(), "Picture1");
        if (!m_program->isVisible(WindowId::ExhibitViewer))
            return {};
        // The viewer's picture label carries the file name as its accessible description.
        const QString file = m_program->control<QLabel>(WindowId::ExhibitViewer, "Picture1")->accessibleDescription();
        // Command1 is the viewer's Return button.
        m_program->click(WindowId::ExhibitViewer, "Command1");
        return file;
    }

    // Every mark of both tables of the exam, in ID order.
    QString storedMarks()
    {
        QString all;
        // For exam 2 this reads exam2 and then exam22. Each row joins its four mark columns into
        // one string such as "0100".
        for (const QString &table : {QStringLiteral("exam%1").arg(m_exam), QStringLiteral("exam%1%1").arg(m_exam)})
            for (const QVariant &row : m_program->bank.column(
                     QStringLiteral("SELECT correctanswer1 || correctanswer2 || correctanswer3 || correctanswer4"
                                    " FROM %1 ORDER BY ID")
                         .arg(table)))
                all += row.toString();
        return all;
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        // Fails on any prompt that no test queued, with its text as the message.
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void viewAnswersShowsTheFirstWrongAnswerOfTheExamsOwnWindow_data()
    {
        QTest::addColumn<int>("exam");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("yourHeading");
        QTest::addColumn<QString>("yourHeadingText");
        QTest::addColumn<QString>("explanationHeading");
        // Each window names its headings differently, so each row gives the label names and texts
        // to check.
        QTest::newRow("exam 1") << 1 << "Form41"
                                << "LblYourChoice"
                                << "Your Choice(s):"
                                << "Label2";
        QTest::newRow("exam 2") << 2 << "Form42"
                                << "Label2"
                                << "Your Choice"
                                << "Label3";
        QTest::newRow("exam 3") << 3 << "Form43"
                                << "Label2"
                                << "Your Choice"
                                << "Label3";
    }
    void viewAnswersShowsTheFirstWrongAnswerOfTheExamsOwnWindow()
    {
        QFETCH(int, exam);
        QFETCH(QString, name);
        QFETCH(QString, yourHeading);
        QFETCH(QString, yourHeadingText);
        QFETCH(QString, explanationHeading);
        // ID 40 has key 3 and 4 but marks 1 and 3. ID 20 has key 1 but mark 2. Every other drawn
        // question is right.
        prepareExam(exam, {{40, {3, 4}, {1, 3}}, {20, {1}, {2}}});

        QWidget *shown = viewAnswers();
        QVERIFY(shown && shown->isVisible());
        // The score sheet hides while the wrong-answer window is on screen.
        QVERIFY(!m_program->window(WindowId::ScoreSheet)->isVisible());
        for (WindowId other : kWindows)
            QCOMPARE(m_program->window(other) != nullptr, other == kWindows[exam - 1]);
        QCOMPARE(shown->objectName(), name);
        QCOMPARE(shown->windowTitle(), QStringLiteral("Exam #%1 wrong answers").arg(exam));
        QVERIFY(shown->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(m_program->control<QLabel>(shownId(), yourHeading)->text(), yourHeadingText);
        QCOMPARE(m_program->control<QLabel>(shownId(), explanationHeading)->text(), QStringLiteral("Explanation:"));
        QCOMPARE(m_program->control<QLabel>(shownId(), QStringLiteral("LblCorrect"))->text(),
                 QStringLiteral("Correct Choice(s):"));
        QCOMPARE(m_program->control<QLabel>(shownId(), QStringLiteral("lblAnsEspl"))->text(),
                 QStringLiteral("Correct Answers With Explanations"));

        // ID 40 is drawn before ID 20.
        QCOMPARE(question(), QStringLiteral("Question 40"));
        // Text2 to Text5 hold answers 1 to 4.
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(m_program->control<QTextEdit>(shownId(), QStringLiteral("Text%1").arg(k + 1))->toPlainText(),
                     QStringLiteral("Answer %1 of 40").arg(k));
        // Text6 holds the explanation.
        QCOMPARE(m_program->control<QTextEdit>(shownId(), QStringLiteral("Text6"))->toPlainText(),
                 QStringLiteral("Explanation of 40"));
        // Key 3 and 4 give "0011", and marks 1 and 3 give "1010".
        QCOMPARE(correctTicks(), QStringLiteral("0011"));
        QCOMPARE(yourTicks(), QStringLiteral("1010"));
        // ID 40 has no exhibit, so the button stays hidden.
        QVERIFY(!exhibitShown());
        m_program->click(shownId(), "cmdNextQ");
        QCOMPARE(question(), QStringLiteral("Question 20"));
        QCOMPARE(correctTicks(), QStringLiteral("1000"));
        QCOMPARE(yourTicks(), QStringLiteral("0100"));

        // Score Report leads from this exam's window back to the sheet.
        m_program->click(shownId(), "cmdScoreRep");
        // Score Report shows the score sheet again and hides this window.
        QVERIFY(m_program->isVisible(WindowId::ScoreSheet));
        QVERIFY(!shown->isVisible());
    }

    // Each answer's row: its correct-choice box at the left, its answer, the
    // candidate's box at the right, whatever that box is called.
    void eachAnswerRowHoldsItsOwnBoxes_data()
    {
        QTest::addColumn<int>("exam");
        QTest::newRow("exam 1") << 1;
        QTest::newRow("exam 2") << 2;
        QTest::newRow("exam 3") << 3;
    }
    void eachAnswerRowHoldsItsOwnBoxes()
    {
        QFETCH(int, exam);
        // One wrong answer is enough to fill the four rows: ID 5 has key 1 and was left blank.
        prepareExam(exam, {{5, {1}, {}}});
        QWidget *shown = viewAnswers();
        // Starts below any real top, so the first row passes.
        int previousTop = -1;
        for (int k = 1; k <= 4; ++k) {
            auto *answer = m_program->control<QTextEdit>(shownId(), QStringLiteral("Text%1").arg(k + 1));
            auto *correct = m_program->control<QCheckBox>(shownId(), kCorrectBoxes[k - 1]);
            auto *yours = m_program->control<QCheckBox>(shownId(), kYourChoiceBoxes[exam - 1][k - 1]);
            QCOMPARE(correct->accessibleName(), QStringLiteral("Correct choice %1").arg(k));
            QCOMPARE(yours->accessibleName(), QStringLiteral("Your choice %1").arg(k));
            QCOMPARE(answer->accessibleName(), QStringLiteral("Answer %1").arg(k));
            // All three rects are mapped into the window's coordinates, so boxes with different
            // parents can be compared.
            const QRect row(answer->mapTo(shown, QPoint(0, 0)), answer->size());
            const QRect left(correct->mapTo(shown, QPoint(0, 0)), correct->size());
            const QRect right(yours->mapTo(shown, QPoint(0, 0)), yours->size());
            // Each answer row sits lower than the one before, so rows 1 to 4 run down the window.
            QVERIFY(row.top() > previousTop);
            previousTop = row.top();
            // Each box's centre lies within its answer's height, so the box sits on its own row.
            QVERIFY2(left.center().y() >= row.top() && left.center().y() <= row.bottom(),
                     qPrintable(kCorrectBoxes[k - 1]));
            QVERIFY2(right.center().y() >= row.top() && right.center().y() <= row.bottom(),
                     qPrintable(kYourChoiceBoxes[exam - 1][k - 1]));
            // The correct box lies wholly left of its answer, and the candidate's box wholly right
            // of it.
            QVERIFY(left.right() < row.left());
            QVERIFY(right.left() > row.right());
        }
    }

    // The marks only show: they are no tab stops, and each is read with the
    // answer of its row. Tab goes down the screen, then down the buttons, and
    // every move puts the focus on the question.
    void theMarksAreReadWithTheirAnswersAndTabSkipsThem()
    {
        // Exam 2's window, with two wrong answers so that Next has somewhere to go. ID 6 is drawn
        // before ID 5.
        prepareExam(2, {{5, {1}, {}}, {6, {1}, {}}});
        viewAnswers();
        for (int k = 1; k <= 4; ++k) {
            const QString answer =
                m_program->control<QTextEdit>(shownId(), QStringLiteral("Text%1").arg(k + 1))->toPlainText();
            for (const QString &name : {kCorrectBoxes[k - 1], kYourChoiceBoxes[1][k - 1]}) {
                auto *box = m_program->control<QCheckBox>(shownId(), name);
                // No focus, so Tab passes over the box.
                QCOMPARE(box->focusPolicy(), Qt::NoFocus);
                // Each box's description is the text of its answer, so a screen reader says the
                // answer with the box.
                QCOMPARE(box->accessibleDescription(), answer);
            }
        }
        QStringList expected{"Text1"};
        // The exhibit button is a tab stop only while it is shown.
        if (exhibitShown())
            expected << "Picture1";
        expected << "Text2"
                 << "Text3"
                 << "Text4"
                 << "Text5"
                 << "Text6"
                 << "cmdPrevQ"
                 << "cmdNextQ"
                 << "cmdPrintQ"
                 << "cmdScoreRep";
        // The window's tab chain, as object names joined by spaces.
        QCOMPARE(m_program->tabStops(shownId()), expected.join(QLatin1Char(' ')));
        m_program->control<QWidget>(shownId(), "cmdNextQ")->setFocus();
        QTest::keyClick(wrongAnswers(), Qt::Key_N, Qt::AltModifier);
        // Alt+N moves to the next question and puts the focus on the question box. QTRY waits for
        // the focus change to arrive through the event loop.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text1"));
    }

    void nextAndPreviousStopAtTheEndsAndFollowTheExhibit()
    {
        // Drawn in the order 50, 30, 10: an exhibit, none (Null), none (empty).
        prepareExam(2, {{10, {1}, {}, QStringLiteral("")}, {30, {2}, {1}}, {50, {4}, {}, QStringLiteral("e50.png")}});
        // Saved before View Answers, so the picture exists when the first question is shown.
        QVERIFY(savePicture(QStringLiteral("e50.png")));
        viewAnswers();
        QCOMPARE(question(), QStringLiteral("Question 50"));
        QVERIFY(exhibitShown()); // the first question shown has its exhibit
        QCOMPARE(openExhibit(), QStringLiteral("e50.png"));
        QCOMPARE(question(), QStringLiteral("Question 50"));

        // Previous on the first question keeps it, and keeps its exhibit.
        m_program->click(shownId(), "cmdPrevQ"); // on the first question
        QCOMPARE(question(), QStringLiteral("Question 50"));
        QVERIFY(exhibitShown());

        // The first two Nexts reach 30 and then 10. The last two stay on 10, the last question.
        const QStringList expected{"Question 30", "Question 10", "Question 10", "Question 10"};
        for (const QString &q : expected) {
            m_program->click(shownId(), "cmdNextQ");
            QCOMPARE(question(), q);
            // ID 30 has a Null exhibit and ID 10 an empty one; both hide the button.
            QVERIFY(!exhibitShown());
        }

        m_program->click(shownId(), "cmdPrevQ");
        QCOMPARE(question(), QStringLiteral("Question 30"));
        QVERIFY(!exhibitShown());
        m_program->click(shownId(), "cmdPrevQ");
        // Previous twice from 30 reaches 50; the second click stays on it.
        m_program->click(shownId(), "cmdPrevQ");
        QCOMPARE(question(), QStringLiteral("Question 50"));
        QVERIFY(exhibitShown());
    }

    void oneWrongAnswerStaysOnScreenAndStillRunsTheExhibitStep()
    {
        // ID 7 is the only wrong answer, with key 2 and 3 but mark 2 alone.
        prepareExam(3, {{7, {2, 3}, {2}, QStringLiteral("e7.png")}});
        QVERIFY(savePicture(QStringLiteral("e7.png")));
        viewAnswers();
        auto *exhibit = m_program->control<QPushButton>(shownId(), QStringLiteral("Picture1"));
        // With one question, Next and Previous stay put but still redo the show step. That step
        // must bring back the hidden exhibit button.
        for (const char *button : {"cmdNextQ", "cmdPrevQ"}) {
            exhibit->hide(); // shown again only by the step
            m_program->click(shownId(), button);
            QCOMPARE(question(), QStringLiteral("Question 7"));
            QCOMPARE(yourTicks(), QStringLiteral("0100"));
            QVERIFY(exhibitShown());
            QCOMPARE(openExhibit(), QStringLiteral("e7.png"));
        }
    }

    void noWrongAnswersOpensAnEmptyWindowAndTheMovesDoNothing()
    {
        // The five questions never drawn differ from their key, and must not show.
        // The exam ended on question ID 60, answered right, with its exhibit on screen.
        prepareExam(1, {{60, {1}, {1}, QStringLiteral("e60.png")}});
        viewAnswers();
        QWidget *examWindow = m_program->window(WindowId::Exam);
        // The exam window's own exhibit button stays shown within that window. The hidden button
        // checked below is therefore the wrong-answer window's own.
        QVERIFY(m_program->control<QPushButton>(WindowId::Exam, QStringLiteral("Picture1"))->isVisibleTo(examWindow));
        QVERIFY(wrongAnswers()->isVisible());
        // The empty name checks the window as it opened, before any click.
        for (const char *button : {"", "cmdNextQ", "cmdPrevQ"}) {
            if (*button)
                m_program->click(shownId(), button);
            // Text1 to Text6 stay empty: no question, answers or explanation.
            for (int n = 1; n <= 6; ++n)
                QVERIFY(
                    m_program->control<QTextEdit>(shownId(), QStringLiteral("Text%1").arg(n))->toPlainText().isEmpty());
            QCOMPARE(correctTicks(), QStringLiteral("0000"));
            QCOMPARE(yourTicks(), QStringLiteral("0000"));
            QVERIFY(!exhibitShown());
        }
        // An empty list opens silently, with no prompt.
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());

        m_program->click(shownId(), "cmdScoreRep");
        QVERIFY(m_program->window(WindowId::ScoreSheet)->isVisible());
        QVERIFY(!wrongAnswers()->isVisible());
    }

    void backFromTheScoreSheetOnTheSameQuestion_data()
    {
        // Two ways back to the score sheet: its button or closing the window.
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("Score Report") << false;
        QTest::newRow("window frame") << true;
    }
    void backFromTheScoreSheetOnTheSameQuestion()
    {
        QFETCH(bool, byFrame);
        // Three wrong answers, drawn in the order 50, 30, 10.
        prepareExam(2, {{50, {1}, {}}, {30, {1}, {}}, {10, {1}, {}}});
        QWidget *shown = viewAnswers();
        QWidget *sheet = m_program->window(WindowId::ScoreSheet);
        // The score shown, kept to compare after coming back.
        const QString score = child<QLabel>(sheet, QStringLiteral("lblScoreObtained"))->text();
        // Moves to Question 30, so the return is checked on a question other than the first.
        m_program->click(shownId(), "cmdNextQ");

        if (byFrame)
            shown->close();
        else
            m_program->click(shownId(), "cmdScoreRep");
        QVERIFY(sheet->isVisible());
        QVERIFY(!shown->isVisible());
        // The same score-sheet object comes back; no new sheet is made.
        QCOMPARE(m_program->window(WindowId::ScoreSheet), sheet);
        QCOMPARE(child<QLabel>(sheet, QStringLiteral("lblScoreObtained"))->text(), score);

        // A mark changed meanwhile must not show: the window is not set up again.
        m_program->bank.exec(QStringLiteral("UPDATE exam2 SET correctanswer1 = 1 WHERE ID = 30"));
        m_program->click(WindowId::ScoreSheet, "CmdAnswers");
        // View Answers shows the same window object again.
        QCOMPARE(wrongAnswers(), shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(question(), QStringLiteral("Question 30"));
        m_program->click(shownId(), "cmdNextQ");
        QCOMPARE(question(), QStringLiteral("Question 10"));
    }

    void backFromTheExhibitViewerOnTheSameQuestion()
    {
        prepareExam(1, {{50, {1}, {}}, {30, {2}, {}, QStringLiteral("e30.png")}, {10, {3}, {}}});
        QVERIFY(savePicture(QStringLiteral("e30.png")));
        QWidget *shown = viewAnswers();
        // Moves to Question 30, the one with an exhibit.
        m_program->click(shownId(), "cmdNextQ");

        m_program->click(shownId(), "Picture1");
        QWidget *viewer = m_program->window(WindowId::ExhibitViewer);
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(
            m_program->control<QLabel>(WindowId::ExhibitViewer, QStringLiteral("Picture1"))->accessibleDescription(),
            QStringLiteral("e30.png"));
        // The viewer takes the wrong-answer window's place on screen.
        QVERIFY(!shown->isVisible());
        m_program->click(WindowId::ExhibitViewer, "Command1");
        QVERIFY(shown->isVisible());
        QVERIFY(!m_program->isVisible(WindowId::Exam)); // not the exam window the exam ended in
        // Return destroys the viewer; the fixture then finds no window.
        QVERIFY(!m_program->window(WindowId::ExhibitViewer));
        QCOMPARE(question(), QStringLiteral("Question 30"));
        QVERIFY(exhibitShown());
    }

    void clickingAnyBoxChangesNothingStored()
    {
        // ID 50 has key 1 and 2 but mark 3. ID 30 has key 4 and no mark.
        prepareExam(3, {{50, {1, 2}, {3}}, {30, {4}, {}}});
        QWidget *shown = viewAnswers();
        const QString before = storedMarks();
        // All eight boxes of exam 3's window.
        QStringList boxes = kCorrectBoxes + kYourChoiceBoxes[2];
        for (const QString &name : boxes) {
            auto *box = m_program->control<QCheckBox>(shownId(), name);
            // Three ways to change a box: a mouse click, Space with the focus on it, and toggle().
            QTest::mouseClick(box, Qt::LeftButton);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            box->toggle(); // as a screen reader's toggle action does
        }
        // Every attempt left the boxes as stored: key 1 and 2 give "1100", and mark 3 gives
        // "0010".
        QCOMPARE(correctTicks(), QStringLiteral("1100"));
        QCOMPARE(yourTicks(), QStringLiteral("0010"));
        m_program->click(shownId(), "cmdNextQ");
        m_program->click(shownId(), "cmdPrevQ");
        // Leaving the question and coming back shows the stored marks again.
        QCOMPARE(yourTicks(), QStringLiteral("0010"));
        shown->close();
        // The window is closed and discarded before the bank is read again, so anything it writes
        // on the way out counts.
        m_program->app.windows().discard(kWindows[2]);
        QCOMPARE(storedMarks(), before);
    }

    void printQuestionPrintsTheWindowAndSurvivesNoPrinter()
    {
        prepareExam(2, {{50, {1}, {2}}, {30, {1}, {}}});
        QWidget *shown = viewAnswers();
        m_program->click(shownId(), "cmdNextQ");
        m_program->click(shownId(), "cmdPrintQ");
        // The fake printer holds one image, the window's size in device pixels, that is its size
        // times devicePixelRatio.
        QCOMPARE(m_program->fakes.printer.printed.size(), 1);
        QCOMPARE(m_program->fakes.printer.printed.first().size(), shown->size() * shown->devicePixelRatio());
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());

        // From here on the fake printer fails with this reason.
        m_program->fakes.printer.failure =
            QStringLiteral("No printer is installed, or none is set as the default printer.");
        m_program->click(shownId(), "cmdPrintQ");
        // The reason follows a fixed sentence in a single prompt.
        QCOMPARE(m_program->fakes.prompts.texts(),
                 QStringList(QStringLiteral("The question was not printed. No printer is installed, or none is set as "
                                            "the default printer.")));
        QVERIFY(shown->isVisible());
        // After the failure the window still shows Question 30, and Previous still works.
        QCOMPARE(question(), QStringLiteral("Question 30"));
        m_program->click(shownId(), "cmdPrevQ");
        QCOMPARE(question(), QStringLiteral("Question 50"));
    }
};

// The windows under test need the full QApplication that QTEST_MAIN builds.
QTEST_MAIN(TestWrongAnswers)
#include "tst_wronganswers.moc"
