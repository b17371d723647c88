// Struck-out choices on the exam window: toggled by Ctrl+1..4 and a
// right-click, shown struck through and said first in the description, kept
// by the bank's slot across moves, shuffled orders and a new window on the
// same exam, taken off by ticking, cleared at the exam's end.
#include "core/exam/ExamSession.h"
#include "core/platform/UserSettings.h"
#include "support/ProgramFixture.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

class TestStrikeOut : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    ExamSession &session() { return *m_program->app.flow().session(); }
    qint64 shownId() { return m_program->control<QLineEdit>(WindowId::Exam, "Text1")->text().toLongLong(); }
    QTextEdit *answer(int row) { return m_program->control<QTextEdit>(WindowId::Exam, answerNames[row - 1]); }
    QAbstractButton *mark(int row)
    {
        const bool single = m_program->control<QRadioButton>(WindowId::Exam, "Option1")->isVisible();
        return m_program->control<QAbstractButton>(
            WindowId::Exam, (single ? QStringLiteral("Option%1") : QStringLiteral("Check%1")).arg(row));
    }
    bool looksStruck(int row)
    {
        return answer(row)->font().strikeOut()
               && mark(row)->accessibleDescription().startsWith(QStringLiteral("struck out"));
    }
    // The slots stored as struck for the question on screen, e.g. "2 4".
    QString storedSlots()
    {
        return m_program->bank
            .value(QStringLiteral("SELECT group_concat(slot, ' ') FROM (SELECT slot FROM struck_choices "
                                  "WHERE exam = 1 AND ID = %1 ORDER BY slot)")
                       .arg(shownId()))
            .toString();
    }

    static constexpr const char *answerNames[] = {"text2(1)", "text2(2)", "text2(4)", "text2(5)"};

    void startExam()
    {
        m_program->app.settings().setExamOptions(ExamOptions{.questions = 10, .minutes = 15, .shuffle = true});
        QVERIFY(m_program->startActiveExam());
        QVERIFY(m_program->isVisible(WindowId::Exam));
    }

    void rightClick(QWidget *widget)
    {
        auto *box = qobject_cast<QTextEdit *>(widget);
        QWidget *target = box ? box->viewport() : widget;
        const QPoint middle = target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, middle, target->mapToGlobal(middle));
        QApplication::sendEvent(target, &event);
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void keysAndRightClicksToggleAStrikeKeptByItsSlot()
    {
        startExam();
        const std::array<int, 4> order = session().shownChoices().order;
        QWidget *exam = m_program->window(WindowId::Exam);
        QVERIFY(mark(2)->toolTip().startsWith(QStringLiteral("Ctrl+2 or a right-click")));

        QTest::keyClick(exam, Qt::Key_2, Qt::ControlModifier);
        QVERIFY(looksStruck(2));
        QVERIFY(!looksStruck(1));
        QCOMPARE(storedSlots(), QString::number(order[1])); // the bank's slot, not the row
        rightClick(answer(4));
        rightClick(mark(1));
        QVERIFY(looksStruck(4) && looksStruck(1));
        QTest::keyClick(exam, Qt::Key_1, Qt::ControlModifier); // again: back
        QVERIFY(!looksStruck(1));
        QVERIFY(!mark(1)->accessibleDescription().startsWith(QStringLiteral("struck")));
        QCOMPARE(m_program->bank.marks(1, int(shownId())), QStringLiteral("0000")); // no mark touched

        m_program->click(WindowId::Exam, "CmdNextQ");
        QVERIFY(!looksStruck(2) && !looksStruck(4)); // the next question has its own
        m_program->click(WindowId::Exam, "cmdPrevQ");
        QVERIFY(looksStruck(2) && looksStruck(4));
        QCOMPARE(session().shownChoices().order, order);

        mark(2)->click(); // ticking a struck choice takes the strike off
        QVERIFY(!looksStruck(2));
        QVERIFY(mark(2)->isChecked());
        QVERIFY(looksStruck(4));
        QCOMPARE(storedSlots(), QString::number(order[3]));
    }

    // A new window on the same exam (as a resume makes) shows them; the
    // exam's end clears them, as it clears the marks.
    void strikesAreKeptForTheExamAndClearedAtItsEnd()
    {
        startExam();
        QTest::keyClick(m_program->window(WindowId::Exam), Qt::Key_3, Qt::ControlModifier);
        const std::array<bool, 4> struck = session().struckSlots();
        {
            ExamSession again(m_program->app.database(), 1, QStringLiteral("Ada"), QDateTime());
            QVERIFY(again.openStoredDraw());
            QCOMPARE(again.struckSlots(), struck);
        }
        m_program->endExam();
        QCOMPARE(m_program->bank.value("SELECT count(*) FROM struck_choices").toInt(), 1); // the score sheet keeps them
        m_program->click(WindowId::ScoreSheet, "CmdExit");
        QCOMPARE(m_program->bank.value("SELECT count(*) FROM struck_choices").toInt(), 0);
    }
};

QTEST_MAIN(TestStrikeOut)
#include "tst_strikeout.moc"
