// The review windows Form11, Form12, Form13: the whole answer key of an exam,
// browsed from the Review menu, question by question, with its clock, answer
// layout and Exhibit button; End and reopening; nothing ever written.
#include "core/exam/TickClock.h"
#include "gui/app/ExamFlow.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// One key row as the window should show it.
struct KeyRow {
    QList<int> key;
    // The question_type value stored for the row; an invalid QVariant stores NULL.
    QVariant type;
    // The diagram1 value: a file name, NULL (invalid QVariant), an empty text or blanks, each
    // showing the exhibit rule of expected().
    QVariant diagram;
    QString shownChoices; // "O0001": option buttons with option 4 selected; "C1010": check boxes 1 and 3 ticked
};

// The same five rows in every exam, with IDs of the exam's own (exam n: n00 + k),
// so a window that reads the wrong table shows the wrong IDs.
const QList<KeyRow> &keyRows()
{
    // Built once and shared by every exam, so only the IDs from rowId tell the exams apart.
    static const QList<KeyRow> rows = {
        {{2}, QStringLiteral("single_answer"), QStringLiteral("first.png"), QStringLiteral("O0100")},
        {{1, 3}, QStringLiteral("multiple_answer"), QVariant(), QStringLiteral("C1010")},
        // A single-answer key with two marks: the exclusive options show the last one.
        {{2, 4}, QStringLiteral("single_answer"), QStringLiteral(""), QStringLiteral("O0001")},
        // Only the exact type text gives option buttons; a name of blanks is an exhibit.
        {{3}, QStringLiteral("Single_Answer"), QStringLiteral("  "), QStringLiteral("C0010")},
        {{4}, QVariant(), QStringLiteral("last.png"), QStringLiteral("C0001")},
    };
    return rows;
}

int rowId(int exam, int row)
{
    // Row index from 0 and exam number give IDs such as exam 2, row 0 → 201, and exam 3, row 4 →
    // 305.
    return exam * 100 + row + 1;
}

void addKey(BankFixture &bank, int exam)
{
    for (int row = 0; row < keyRows().size(); ++row) {
        const KeyRow &key = keyRows().at(row);
        // Only the ID, correct choices, diagram and question type are given; the other fields are
        // left empty.
        bank.addQuestion(exam, {rowId(exam, row), {}, key.key, {}, key.diagram, key.type});
    }
}

} // namespace

// Every slot gets a fresh ProgramFixture whose bank already holds the five key rows of exams 1 to
// 3, and cleanup fails on any prompt the test did not account for.
class TestReviewWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    // The Review menu's entry of the exam.
    void openReview(int exam)
    {
        // The action name carries the exam number, as menuFileSubExam2 for exam 2.
        m_program->control<QAction>(WindowId::Main, QStringLiteral("menuFileSubExam%1").arg(exam))->trigger();
    }
    // Finds the window's TickClock among its children; the window must exist, and findChild gives
    // null when it holds no clock.
    TickClock *clock(int exam) { return m_program->window(reviewWindowId(exam))->findChild<TickClock *>(); }
    QString clockText(int exam)
    {
        return m_program->control<QLabel>(reviewWindowId(exam), QStringLiteral("lblClock"))->text();
    }

    // What the window shows of its question: "ID #number choices exhibit", the
    // choices as "O" and the option buttons or "C" and the check boxes.
    QString shown(int exam)
    {
        const WindowId id = reviewWindowId(exam);
        // isHidden looks at the widget's own flag rather than its window's, so shown() also works
        // on a window that End has hidden.
        const bool options = !m_program->control<QRadioButton>(id, QStringLiteral("Option1"))->isHidden();
        QString choices = options ? QStringLiteral("O") : QStringLiteral("C");
        for (int n = 1; n <= 4; ++n) {
            const QString name = QStringLiteral("%1%2").arg(options ? "Option" : "Check").arg(n);
            choices += m_program->control<QAbstractButton>(id, name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
            const QString other = QStringLiteral("%1%2").arg(options ? "Check" : "Option").arg(n);
            // A '!' follows any box whose other kind is on screen too; expected() never writes
            // one, so a layout showing both kinds never matches.
            if (!m_program->control<QWidget>(id, other)->isHidden())
                choices += QLatin1Char('!'); // both kinds of box on screen
        }
        const bool exhibit = !m_program->control<QPushButton>(id, QStringLiteral("Picture1"))->isHidden();
        // %1 appears twice and arg fills both with the exam number, so exam 1 reads
        // LblRec_Count11.
        const QString number = m_program->control<QLabel>(id, QStringLiteral("LblRec_Count%1%1").arg(exam))->text();
        // Gives texts such as "201 #1 O0100 exhibit" for exam 2's first question.
        return QStringLiteral("%1 #%2 %3 %4")
            .arg(m_program->control<QLineEdit>(id, QStringLiteral("Text1"))->text(), number, choices,
                 exhibit ? QStringLiteral("exhibit") : QStringLiteral("-"));
    }
    static QString expected(int exam, int row, int number)
    {
        const KeyRow &key = keyRows().at(row);
        // Only NULL and an empty text mean no exhibit; the blank name "  " of the fourth row still
        // counts as an exhibit.
        const bool exhibit = key.diagram.isValid() && !key.diagram.toString().isEmpty();
        return QStringLiteral("%1 #%2 %3 %4")
            .arg(rowId(exam, row))
            .arg(number)
            .arg(key.shownChoices, exhibit ? QStringLiteral("exhibit") : QStringLiteral("-"));
    }

    // Every stored field of every question table, as one text.
    QString storedBank()
    {
        QStringList rows;
        // Covers the exam1 to exam3 tables and the exam11 to exam33 tables, so a write to either
        // kind of table changes the text.
        for (const char *table : {"exam1", "exam2", "exam3", "exam11", "exam22", "exam33"}) {
            // ifnull writes '~' for a NULL diagram or type, so NULL and an empty text stay
            // different; rows are sorted by ID for a stable comparison.
            for (const QVariant &row : m_program->bank.column(
                     QStringLiteral("SELECT ID || '|' || correctanswer1 || correctanswer2 || correctanswer3"
                                    " || correctanswer4 || '|' || ifnull(question, '') || '|' || ifnull(answer1, '')"
                                    " || '|' || ifnull(explanation, '') || '|' || ifnull(diagram1, '~')"
                                    " || '|' || ifnull(question_type, '~') FROM %1 ORDER BY ID")
                         .arg(QLatin1String(table))))
                rows.append(QLatin1String(table) + QLatin1Char(':') + row.toString());
        }
        return rows.join(QLatin1Char('\n'));
    }

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        // The fifteen rows, five for each of three exams, are written in one transaction.
        m_program->bank.exec(QStringLiteral("BEGIN"));
        for (int exam = 1; exam <= 3; ++exam)
            addKey(m_program->bank, exam);
        m_program->bank.exec(QStringLiteral("COMMIT"));
    }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void eachWindowStepsThroughItsWholeKey_data()
    {
        QTest::addColumn<int>("exam");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("exam 1") << 1 << QStringLiteral("Form11") << QStringLiteral("Review - Exam #1");
        QTest::newRow("exam 2") << 2 << QStringLiteral("Form12") << QStringLiteral("Review - Exam #2");
        QTest::newRow("exam 3") << 3 << QStringLiteral("Form13") << QStringLiteral("Review - Exam #3");
    }
    void eachWindowStepsThroughItsWholeKey()
    {
        QFETCH(int, exam);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        // first.png goes to the current directory; this test checks only the viewer's name for it,
        // not its pixels.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QStringLiteral("first.png")));
        const WindowId id = reviewWindowId(exam);
        openReview(exam);
        QVERIFY(m_program->isVisible(id));
        QVERIFY(!m_program->isVisible(WindowId::Main));
        QCOMPARE(m_program->window(id)->objectName(), name);
        QCOMPARE(m_program->window(id)->windowTitle(), caption);
        QCOMPARE(m_program->control<QPushButton>(id, QStringLiteral("Picture1"))->text(),
                 QStringLiteral("E x h i b i t"));
        QCOMPARE(m_program->control<QCheckBox>(id, QStringLiteral("Check2"))->accessibleName(),
                 QStringLiteral("Correct choice 2"));
        QCOMPARE(m_program->control<QRadioButton>(id, QStringLiteral("Option2"))->accessibleName(),
                 QStringLiteral("Correct choice 2"));

        // The last row index, 4 for the five key rows.
        const int last = int(keyRows().size()) - 1;
        QCOMPARE(shown(exam), expected(exam, 0, 1));
        m_program->click(id, QStringLiteral("Picture1")); // the exhibit of the question on screen
        QCOMPARE(
            m_program->control<QLabel>(WindowId::ExhibitViewer, QStringLiteral("Picture1"))->accessibleDescription(),
            QStringLiteral("first.png"));
        // Command1 is the viewer's Return, which comes back to the same question.
        m_program->click(WindowId::ExhibitViewer, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(id));
        QCOMPARE(shown(exam), expected(exam, 0, 1));
        for (int row = 1; row <= last; ++row) {
            m_program->click(id, QStringLiteral("CmdNextQ"));
            QCOMPARE(shown(exam), expected(exam, row, row + 1));
        }
        // With five rows this is the fifth Next: the window stays on question 5.
        m_program->click(id, QStringLiteral("CmdNextQ")); // past the last: stays there
        QCOMPARE(shown(exam), expected(exam, last, last + 1));
        for (int row = last - 1; row >= 0; --row) {
            m_program->click(id, QStringLiteral("cmdPrevQ"));
            QCOMPARE(shown(exam), expected(exam, row, row + 1));
        }
        m_program->click(id, QStringLiteral("cmdPrevQ")); // before the first: stays there
        QCOMPARE(shown(exam), expected(exam, 0, 1));
        m_program->click(id, QStringLiteral("CmdNextQ"));
        QCOMPARE(shown(exam), expected(exam, 1, 2));
        // Row 1 has a NULL diagram1, so the Exhibit button is hidden as well as shown as "-".
        QVERIFY(m_program->control<QPushButton>(id, QStringLiteral("Picture1"))->isHidden()); // Null diagram1
    }

    void endAndReopeningShowTheFirstQuestion_data()
    {
        // True closes the window through its frame, false presses End.
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("End") << false;
        QTest::newRow("closed by the frame") << true;
    }
    void endAndReopeningShowTheFirstQuestion()
    {
        QFETCH(bool, byFrame);
        // Exam 2's first question has no exhibit and check boxes, unlike the third.
        m_program->bank.exec(QStringLiteral("UPDATE exam22 SET diagram1 = NULL, question_type = 'x' WHERE ID = 201"));
        openReview(2);
        // The guarded pointer turns null if the window is deleted, so the later comparison tells a
        // kept window from a rebuilt one.
        const QPointer<QWidget> window = m_program->window(WindowId::Review2);
        QCOMPARE(shown(2), QStringLiteral("201 #1 C0100 -"));
        m_program->click(WindowId::Review2, QStringLiteral("CmdNextQ"));
        m_program->click(WindowId::Review2, QStringLiteral("CmdNextQ"));
        QCOMPARE(shown(2), expected(2, 2, 3));
        if (byFrame)
            QVERIFY(!window->close());
        else
            m_program->click(WindowId::Review2, QStringLiteral("cmdEnd"));
        QVERIFY(m_program->isVisible(WindowId::Main));
        QVERIFY(!window->isVisible());
        // End already puts the hidden window back on its first question, before it is opened
        // again.
        QCOMPARE(shown(2), QStringLiteral("201 #1 C0100 -"));
        QVERIFY(m_program->control<QPushButton>(WindowId::Review2, QStringLiteral("Picture1"))->isHidden());

        openReview(2);
        QCOMPARE(m_program->window(WindowId::Review2), window.data()); // the same window, kept for the rest of the run
        QVERIFY(window->isVisible());
        QVERIFY(!m_program->isVisible(WindowId::Main));
        QCOMPARE(shown(2), QStringLiteral("201 #1 C0100 -"));
        m_program->click(WindowId::Review2, QStringLiteral("CmdNextQ"));
        QCOMPARE(shown(2), expected(2, 1, 2));
    }

    void eachExamKeepsItsOwnWindow()
    {
        openReview(1);
        const QPointer<QWidget> first = m_program->window(WindowId::Review1);
        m_program->click(WindowId::Review1, QStringLiteral("CmdNextQ"));
        m_program->click(WindowId::Review1, QStringLiteral("CmdNextQ"));
        for (int i = 0; i < 3; ++i)
            clock(1)->tick();
        m_program->click(WindowId::Review1, QStringLiteral("cmdEnd"));

        openReview(2);
        QCOMPARE(shown(2), expected(2, 0, 1));
        m_program->click(WindowId::Review2, QStringLiteral("CmdNextQ"));
        clock(2)->tick();
        // Ending exam 1's window has reset it to its first question while exam 2's window is open.
        QCOMPARE(shown(1), expected(1, 0, 1));
        m_program->click(WindowId::Review2, QStringLiteral("cmdEnd"));

        openReview(1);
        QCOMPARE(m_program->window(WindowId::Review1), first.data());
        QVERIFY(m_program->isVisible(WindowId::Review1));
        QVERIFY(!m_program->isVisible(WindowId::Review2));
        QVERIFY(!m_program->isVisible(WindowId::Main));
        QCOMPARE(shown(1), expected(1, 0, 1));
        // Each window keeps its own clock: 3 seconds for exam 1, 1 for exam 2, and reopening does
        // not reset it.
        QCOMPARE(clockText(1), QStringLiteral("00:00:03"));
        QCOMPARE(clockText(2), QStringLiteral("00:00:01"));
        m_program->click(WindowId::Review1, QStringLiteral("CmdNextQ"));
        QCOMPARE(shown(1), expected(1, 1, 2));
        QCOMPARE(shown(2), expected(2, 0, 1));
    }

    void clickingAnyBoxChangesNothingStored()
    {
        // The whole bank as text before any clicks, compared at the end.
        const QString before = storedBank();
        openReview(1);
        for (int row = 0; row < keyRows().size(); ++row) {
            const QString expectedRow = shown(1);
            // shown() writes " O" before the digits only for the option-button layout; IDs and
            // numbers hold no letters.
            const bool options = expectedRow.contains(QLatin1String(" O"));
            for (int n = 1; n <= 4; ++n) {
                const QString box = QStringLiteral("%1%2").arg(options ? "Option" : "Check").arg(n);
                // A real mouse click must leave the key marks as they were.
                QTest::mouseClick(m_program->control<QAbstractButton>(WindowId::Review1, box), Qt::LeftButton);
                QCOMPARE(shown(1), expectedRow);
                m_program->control<QAbstractButton>(WindowId::Review1, box)->toggle(); // as a screen reader would
                QCOMPARE(shown(1), expectedRow);
            }
            auto *explanation = m_program->control<QTextEdit>(WindowId::Review1, QStringLiteral("Text3"));
            // Focus comes first, since keyClicks is sent to the explanation box and typed text
            // would only land there if it accepted input.
            explanation->setFocus();
            QTest::keyClicks(explanation, QStringLiteral("typed"));
            QVERIFY(!explanation->toPlainText().contains(QLatin1String("typed")));
            // The fifth Next is past the last row and stays there.
            m_program->click(WindowId::Review1, QStringLiteral("CmdNextQ"));
        }
        m_program->click(WindowId::Review1, QStringLiteral("cmdPrevQ"));
        m_program->click(WindowId::Review1, QStringLiteral("cmdEnd"));
        QCOMPARE(storedBank(), before);
    }

    // The key marks only show: they are no tab stops, and each is read with
    // its answer. Tab takes the question, the Exhibit button beside it, the
    // answers and the explanation, then the buttons; a move puts the focus on
    // the new question and its number is read with its caption.
    void theKeyIsReadWithItsAnswersAndTabFollowsTheScreen()
    {
        openReview(1);
        // The four answer boxes are text2(1), text2(2), text2(4) and text2(5), in choice order;
        // text2(0) holds the question.
        const char *answerBoxes[] = {"text2(1)", "text2(2)", "text2(4)", "text2(5)"};
        for (int n = 1; n <= 4; ++n) {
            const QString answer =
                m_program->control<QTextEdit>(WindowId::Review1, QString::fromLatin1(answerBoxes[n - 1]))
                    ->toPlainText();
            for (const QString &name : {QStringLiteral("Option%1").arg(n), QStringLiteral("Check%1").arg(n)}) {
                auto *box = m_program->control<QAbstractButton>(WindowId::Review1, name);
                // Key marks are left out of the tab order; the focus goes to the answer texts
                // instead.
                QCOMPARE(box->focusPolicy(), Qt::NoFocus);
                QCOMPARE(box->accessibleDescription(), answer);
            }
        }
        QStringList expected{"text2(0)"};
        // The Exhibit button joins the tab order only when the question on screen has an exhibit;
        // exam 1's first row names first.png.
        if (m_program->control<QWidget>(WindowId::Review1, QStringLiteral("Picture1"))->isVisible())
            expected << "Picture1";
        expected << "text2(1)"
                 << "text2(2)"
                 << "text2(4)"
                 << "text2(5)"
                 << "Text3"
                 << "cmdPrevQ"
                 << "CmdNextQ"
                 << "cmdEnd";
        QCOMPARE(m_program->tabStops(WindowId::Review1), expected.join(QLatin1Char(' ')));
        m_program->control<QWidget>(WindowId::Review1, QStringLiteral("CmdNextQ"))->setFocus();
        // Alt+N is the key for Next; the focus starts on the Next button to show that it moves to
        // the new question anyway.
        QTest::keyClick(m_program->window(WindowId::Review1), Qt::Key_N, Qt::AltModifier);
        // QTRY_COMPARE polls until the focus lands, which allows the focus move to follow the key
        // event.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("text2(0)"));
        // After one step the number label is read as "Question No. 2".
        QCOMPARE(m_program->control<QLabel>(WindowId::Review1, QStringLiteral("LblRec_Count11"))->accessibleName(),
                 QStringLiteral("Question No. 2"));
    }

    void theClockCountsOnAfterEnd()
    {
        openReview(3);
        auto *timer = child<QTimer>(m_program->window(WindowId::Review3), QStringLiteral("Timer1"));
        // Until the first tick the label still shows its placeholder text.
        QCOMPARE(clockText(3), QStringLiteral("ClockDisplay"));
        QCOMPARE(m_program->control<QLabel>(WindowId::Review3, QStringLiteral("lblClock"))->accessibleDescription(),
                 QStringLiteral("Time elapsed"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        // The timer fires once a second; ticking by hand keeps the test independent of real time,
        // and 120 ticks give 00:02:00.
        for (int i = 0; i < 120; ++i)
            clock(3)->tick();
        QCOMPARE(clockText(3), QStringLiteral("00:02:00"));

        m_program->click(WindowId::Review3, QStringLiteral("cmdEnd"));
        // End hides the window but leaves its timer running.
        QVERIFY(timer->isActive());
        for (int i = 0; i < 180; ++i) // three minutes hidden
            clock(3)->tick();
        openReview(3);
        // 120 ticks shown plus 180 hidden make 300 seconds, or 00:05:00.
        QCOMPARE(clockText(3), QStringLiteral("00:05:00"));
        clock(3)->tick();
        QCOMPARE(clockText(3), QStringLiteral("00:05:01"));
    }

    void theExhibitButtonShowsTheViewerAndReturnComesBack()
    {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // last.png is written to the bank's folder, where the viewer finds the fifth row's exhibit
        // by its name.
        QVERIFY(picture.save(QDir(m_program->bank.folder()).filePath(QStringLiteral("last.png"))));
        openReview(1);
        // Four Next clicks from question 1 reach row 4, whose diagram is last.png.
        for (int i = 0; i < 4; ++i)
            m_program->click(WindowId::Review1, QStringLiteral("CmdNextQ"));
        m_program->click(WindowId::Review1, QStringLiteral("Picture1"));
        QVERIFY(m_program->isVisible(WindowId::ExhibitViewer));
        QVERIFY(!m_program->isVisible(WindowId::Review1));
        auto *shownPicture = m_program->control<QLabel>(WindowId::ExhibitViewer, QStringLiteral("Picture1"));
        QCOMPARE(shownPicture->accessibleDescription(), QStringLiteral("last.png"));
        // A blue pixel shows the picture was loaded from the file, not just named.
        QCOMPARE(shownPicture->grab().toImage().pixelColor(5, 5), QColor(Qt::blue));

        m_program->click(WindowId::ExhibitViewer, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(WindowId::Review1));
        QVERIFY(!m_program->isVisible(WindowId::ExhibitViewer));
        // Return comes back to question 5 of the same window.
        QCOMPARE(shown(1), expected(1, 4, 5));
    }

    // Picking a review abandons an exam begun from the Exam menu: the start
    // notice left on screen then starts nothing, and nothing is drawn.
    void aReviewPickedOverTheStartNoticeStartsNoExam()
    {
        m_program->bank.addQuestions(1, 1, 60); // enough for exam 1 to start
        // Queued for the name input box shown when the exam is picked.
        m_program->fakes.prompts.queueInput(QStringLiteral("Ada"));
        m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuExamsub1"))->trigger();
        // Command1 on the test information leads to the start notice, which stays on screen.
        m_program->click(WindowId::TestInformation, QStringLiteral("Command1"));
        QVERIFY(m_program->isVisible(WindowId::StartNotice));

        openReview(2);
        QVERIFY(m_program->isVisible(WindowId::Review2));
        QVERIFY(!m_program->isVisible(WindowId::Main));
        // OK on the start notice now opens no exam window and leaves the review window on screen.
        m_program->click(WindowId::StartNotice, QStringLiteral("OKButton"));
        QVERIFY(!m_program->window(WindowId::Exam));
        QVERIFY(m_program->isVisible(WindowId::Review2));
        QVERIFY(!m_program->isVisible(WindowId::Main));
        // tblRandom has no rows, so no questions were drawn for the abandoned exam.
        QCOMPARE(m_program->bank.value(QStringLiteral("SELECT count(*) FROM tblRandom")).toInt(), 0);
    }

    void aKeyThatCannotBeReadLeavesTheMainWindow()
    {
        // With exam33 gone, exam 3's key cannot be read.
        m_program->bank.exec(QStringLiteral("DROP TABLE exam33"));
        openReview(3);
        QVERIFY(!m_program->window(WindowId::Review3));
        QVERIFY(m_program->isVisible(WindowId::Main));
        // A single prompt, naming the table that could not be read.
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        QVERIFY(m_program->fakes.prompts.texts().first().contains(QLatin1String("exam33")));
        // The prompt was expected here, so it is cleared before cleanup checks for unexpected
        // ones.
        m_program->fakes.prompts.clear();
    }
};

QTEST_MAIN(TestReviewWindow)
#include "tst_reviewwindow.moc"
