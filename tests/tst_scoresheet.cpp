// The score sheet: what a candidate sees at the end of an exam, printing,
// the way to the wrong answers, and Exit back to the main window.
#include "gui/app/WindowRegistry.h"
#include "support/ProgramFixture.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QStringList kValueLabels{"lblCandName", "lblExamDate", "lblExamTime", "lblExamTitle",
                               "lblPassScore", "lblScoreObtained", "Label1"};

} // namespace

class TestScoreSheet : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;
    QLocale m_locale;

    WindowRegistry &registry() { return dynamic_cast<WindowRegistry &>(m_program->app.windows()); }
    QWidget *window(WindowId id) { return m_program->app.windows().find(id); }
    QWidget *sheet() { return window(WindowId::ScoreSheet); }

    QString text(const char *label) { return child<QLabel>(sheet(), QString::fromLatin1(label))->text(); }
    QStringList valueTexts()
    {
        QStringList texts;
        for (const QString &name : kValueLabels)
            texts.append(child<QLabel>(sheet(), name)->text());
        return texts;
    }
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(sheet(), QString::fromLatin1(button)), Qt::LeftButton); }

    // 70 questions with key choice 1, of which IDs 1..60 were drawn; of the
    // drawn ones, the first `wrong` are left unanswered and the rest answered
    // right. The 10 never drawn are unanswered too and must not count.
    void prepareExam(int exam, int wrong)
    {
        m_program->bank.addQuestions(exam, 1, 70);
        m_program->bank.exec(QStringLiteral("UPDATE exam%1 SET correctanswer1 = 1 WHERE ID > ? AND ID <= 60").arg(exam), {wrong});
    }
    void drawSixty()
    {
        m_program->bank.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 60 UNION ALL SELECT i - 1 FROM n WHERE i > 1)"
                                    " INSERT INTO tblRandom (sl_no, ID) SELECT 61 - i, i FROM n"));
    }

    // What the exam window does at its end: the main window is hidden since the
    // exam started, and the sheet is shown with activeExam still set.
    QWidget *endExam(int exam, const QString &name = QStringLiteral("Ada Lovelace"))
    {
        m_program->app.globals().activeExam = exam;
        m_program->app.globals().candidateName = name;
        m_program->app.windows().hide(WindowId::Main);
        m_program->app.windows().show(WindowId::ScoreSheet);
        return sheet();
    }

    // A window of a later issue, standing in so that its discarding can be seen.
    void standIn(WindowId id, const QString &name)
    {
        registry().registerWindow(id, [name] {
            auto *w = new QWidget;
            w->setObjectName(name);
            return w;
        });
    }

private slots:
    void init()
    {
        m_locale = QLocale();
        m_program = std::make_unique<ProgramFixture>();
        drawSixty();
    }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
        QLocale::setDefault(m_locale);
    }

    void setUpShowsTheResultOfTheExamJustEnded_data()
    {
        QTest::addColumn<int>("exam");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("exam 1, all right") << 1 << 0 << "1000/1000" << "Congratulations!";
        QTest::newRow("exam 2, 18 wrong") << 2 << 18 << "700/1000" << "Congratulations!";
        QTest::newRow("exam 2, 19 wrong") << 2 << 19 << "683/1000" << "Please try again!";
        QTest::newRow("exam 3, 19 wrong") << 3 << 19 << "683/1000" << "Sorry, Please try again!";
        QTest::newRow("exam 1, none answered") << 1 << 60 << "0/1000" << "Please try again!";
    }
    void setUpShowsTheResultOfTheExamJustEnded()
    {
        QFETCH(int, exam);
        QFETCH(int, wrong);
        QFETCH(QString, score);
        QFETCH(QString, verdict);
        for (int other = 1; other <= 3; ++other)
            prepareExam(other, other == exam ? wrong : 30); // the other exams would score 500

        QWidget *shown = endExam(exam);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->objectName(), QStringLiteral("Form3"));
        QCOMPARE(shown->windowTitle(), QStringLiteral("Score Sheet"));
        QVERIFY(shown->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(valueTexts(), QStringList({"Ada Lovelace", "5 March, 2026", "14:07:09", "Varnex(318-740) Practice Exam",
                                            "700/1000", score, verdict}));
        QCOMPARE(m_program->app.globals().totalQuestions, 60);
        QCOMPARE(m_program->app.globals().passScore, 700);
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
    }

    void controlsCarryTheirNamesCaptionsAndDescriptions()
    {
        prepareExam(1, 0);
        endExam(1);
        const QStringList captions{"lblScoreReport=Examination Score Report", "lblname=Name", "lblDate=Date",
                                   "lblExamination=Examination:", "lblPassingScore=Pass Score:", "lblYourScore=Your Score:"};
        for (const QString &entry : captions) {
            const QStringList parts = entry.split(QLatin1Char('='));
            QCOMPARE(child<QLabel>(sheet(), parts[0])->text(), parts[1]);
        }
        const QStringList descriptions{"Candidate name", "Exam date", "Exam time", "Exam title",
                                       "Pass score", "Your score", "Verdict"};
        for (int i = 0; i < kValueLabels.size(); ++i) {
            auto *label = child<QLabel>(sheet(), kValueLabels[i]);
            QCOMPARE(label->accessibleDescription(), descriptions[i]);
            QVERIFY(label->accessibleName().isEmpty()); // a label is read by its text
        }
        QCOMPARE(child<QPushButton>(sheet(), "cmdPrint")->text(), QStringLiteral("&Print"));
        QCOMPARE(child<QPushButton>(sheet(), "CmdAnswers")->text(), QStringLiteral("&View Answers"));
        QCOMPARE(child<QPushButton>(sheet(), "CmdExit")->text(), QStringLiteral("&Exit "));
        QVERIFY(sheet()->findChild<QObject *>(QStringLiteral("Data1")));
    }

    void dateIsInEnglishAndTimeAsTheLocaleWritesIt_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("ended");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        const QDateTime march(QDate(2026, 3, 5), QTime(14, 7, 9));
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << march << "5 March, 2026" << "14:07:09";
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << march << "5 March, 2026"
                                    << "2:07:09 PM";
        QTest::newRow("French, New Year's Eve") << QLocale(QLocale::French, QLocale::France)
                                                << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))
                                                << "31 December, 2026" << "23:59:58";
    }
    void dateIsInEnglishAndTimeAsTheLocaleWritesIt()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, ended);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QLocale::setDefault(locale);
        m_program->fakes.clock.time = ended;
        prepareExam(2, 0);
        endExam(2);
        QCOMPARE(text("lblExamDate"), date);
        QCOMPARE(text("lblExamTime"), time);
    }

    void printSendsAnImageOfTheWholeWindow()
    {
        prepareExam(2, 5);
        QWidget *shown = endExam(2);
        const QStringList before = valueTexts();
        click("cmdPrint");
        QCOMPARE(m_program->fakes.printer.printed.size(), 1);
        const QImage &image = m_program->fakes.printer.printed.first();
        QCOMPARE(image.size(), shown->size() * shown->devicePixelRatio());
        QVERIFY(shown->isVisible());
        QCOMPARE(valueTexts(), before);
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
    }

    void printAltPAlsoPrints()
    {
        prepareExam(2, 5);
        QWidget *shown = endExam(2);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTest::keyClick(shown, Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(m_program->fakes.printer.printed.size(), 1); // a mnemonic clicks after a short delay
    }

    void printFailureIsToldAndTheSheetStaysAsItWas()
    {
        prepareExam(2, 5);
        QWidget *shown = endExam(2);
        const QStringList before = valueTexts();
        m_program->fakes.printer.failure = QStringLiteral("No printer is installed, or none is set as the default printer.");
        click("cmdPrint");
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        const FakePrompts::Shown &told = m_program->fakes.prompts.shown().first();
        QCOMPARE(told.kind, FakePrompts::Shown::Message);
        QCOMPARE(told.text, QStringLiteral("The score sheet was not printed. No printer is installed, or none is set as the "
                                           "default printer."));
        QVERIFY(told.title.isEmpty()); // the application title
        QVERIFY(m_program->fakes.printer.printed.isEmpty());
        QVERIFY(shown->isVisible());
        QVERIFY(!window(WindowId::Main)->isVisible());
        QCOMPARE(valueTexts(), before);
        QCOMPARE(m_program->app.globals().activeExam, 2);
    }

    void viewAnswersHandsOverAndTheSheetComesBackUnchanged_data()
    {
        QTest::addColumn<int>("exam");
        QTest::addColumn<WindowId>("review");
        QTest::newRow("exam 1") << 1 << WindowId::WrongAnswers1;
        QTest::newRow("exam 2") << 2 << WindowId::WrongAnswers2;
        QTest::newRow("exam 3") << 3 << WindowId::WrongAnswers3;
    }
    void viewAnswersHandsOverAndTheSheetComesBackUnchanged()
    {
        QFETCH(int, exam);
        QFETCH(WindowId, review);
        for (WindowId id : {WindowId::WrongAnswers1, WindowId::WrongAnswers2, WindowId::WrongAnswers3})
            standIn(id, QStringLiteral("review"));
        prepareExam(exam, 3);
        QWidget *shown = endExam(exam);
        const QStringList before = valueTexts();

        click("CmdAnswers");
        QVERIFY(!shown->isVisible());
        QVERIFY(window(review) && window(review)->isVisible());
        for (WindowId other : {WindowId::WrongAnswers1, WindowId::WrongAnswers2, WindowId::WrongAnswers3})
            if (other != review)
                QVERIFY(!window(other));

        // Later marks and a later time must not show: nothing is counted again.
        m_program->bank.exec(QStringLiteral("UPDATE exam%1 SET correctanswer1 = 0").arg(exam));
        m_program->fakes.clock.time = m_program->fakes.clock.time.addDays(1);
        m_program->app.windows().hide(review);
        m_program->app.windows().show(WindowId::ScoreSheet);
        QCOMPARE(sheet(), shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(valueTexts(), before);
    }

    void viewAnswersWithoutAWrongAnswerWindowKeepsTheSheet()
    {
        registry().registerWindow(WindowId::WrongAnswers2, [] { return nullptr; });
        prepareExam(2, 3);
        QWidget *shown = endExam(2);
        click("CmdAnswers");
        QVERIFY(shown->isVisible());
        QCOMPARE(sheet(), shown);
    }

    void exitClearsThisExamsMarksAndGoesBackToTheMainWindow_data()
    {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("Exit button") << false;
        QTest::newRow("window frame") << true;
    }
    void exitClearsThisExamsMarksAndGoesBackToTheMainWindow()
    {
        QFETCH(bool, byFrame);
        const QList<WindowId> ended{WindowId::Exam, WindowId::WrongAnswers1, WindowId::WrongAnswers2,
                                    WindowId::WrongAnswers3, WindowId::ExhibitViewer};
        for (WindowId id : ended) {
            standIn(id, QStringLiteral("stand-in"));
            m_program->app.windows().show(id);
            m_program->app.windows().hide(id);
        }
        for (int exam = 1; exam <= 3; ++exam)
            prepareExam(exam, 10);
        m_program->bank.exec(QStringLiteral("UPDATE exam2 SET correctanswer2 = 1, correctanswer4 = 1 WHERE ID > 60"));
        SharedGlobals &globals = m_program->app.globals();
        globals.examQuestionNumber = 60;
        globals.wrongAnswerExam = 2;
        QPointer<QWidget> shown = endExam(2);

        if (byFrame)
            shown->close();
        else
            click("CmdExit");

        for (int id = 1; id <= 70; ++id)
            QCOMPARE(m_program->bank.marks(2, id), QStringLiteral("0000"));
        for (int exam : {1, 3}) {
            QCOMPARE(m_program->bank.marks(exam, 5), QStringLiteral("0000"));  // left unanswered
            QCOMPARE(m_program->bank.marks(exam, 20), QStringLiteral("1000")); // answered, untouched
        }
        QCOMPARE(globals.activeExam, 0);
        QCOMPARE(globals.wrongAnswerExam, 0);
        QCOMPARE(globals.examQuestionNumber, 0);
        QCOMPARE(globals.candidateName, QStringLiteral("Ada Lovelace"));
        QCOMPARE(globals.passScore, 700);
        QVERIFY(window(WindowId::Main)->isVisible());
        QVERIFY(!shown->isVisible());
        QVERIFY(!sheet());
        for (WindowId id : ended)
            QVERIFY(!window(id));
        QTRY_VERIFY(!shown); // deleted once the event loop runs

        // The next exam of the same number builds its sheet afresh from the cleared marks.
        endExam(2, QStringLiteral("Grace"));
        QCOMPARE(text("lblCandName"), QStringLiteral("Grace"));
        QCOMPARE(text("lblScoreObtained"), QStringLiteral("0/1000"));
    }

    void exitThatCannotClearTheMarksKeepsTheSheet()
    {
        prepareExam(2, 10);
        m_program->bank.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON exam2 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
        QWidget *shown = endExam(2);
        const QStringList before = valueTexts();

        click("CmdExit");
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        const FakePrompts::Shown &told = m_program->fakes.prompts.shown().first();
        QCOMPARE(told.kind, FakePrompts::Shown::Message);
        QVERIFY2(told.text.contains(QStringLiteral("disk I/O error")), qPrintable(told.text));
        QVERIFY(told.title.isEmpty());
        QCOMPARE(m_program->bank.marks(2, 20), QStringLiteral("1000"));
        QCOMPARE(m_program->app.globals().activeExam, 2);
        QCOMPARE(sheet(), shown);
        QVERIFY(shown->isVisible());
        QVERIFY(!window(WindowId::Main)->isVisible());
        QCOMPARE(valueTexts(), before);

        // Once the bank takes the change again, Exit goes through.
        m_program->bank.exec(QStringLiteral("DROP TRIGGER refuse"));
        shown->close();
        QCOMPARE(m_program->bank.marks(2, 20), QStringLiteral("0000"));
        QVERIFY(window(WindowId::Main)->isVisible());
        QVERIFY(!sheet());
    }

    void aBankThatCannotBeReadIsToldAndTheSheetStays()
    {
        QFile::remove(m_program->bank.bankPath());
        QWidget *shown = endExam(2);
        QCOMPARE(m_program->fakes.prompts.shown().size(), 1);
        QVERIFY2(m_program->fakes.prompts.texts().first().contains(QStringLiteral("varnex09.mdb")),
                 qPrintable(m_program->fakes.prompts.texts().first()));
        QVERIFY(shown->isVisible());
        QCOMPARE(valueTexts(), QStringList({"Ada Lovelace", "5 March, 2026", "14:07:09", "Varnex(318-740) Practice Exam",
                                            "700/1000", "", ""}));
    }

    void withoutATimedExamTheSheetKeepsItsDesignTexts()
    {
        QWidget *shown = endExam(22); // activeExam as a bank review leaves it
        QVERIFY(shown->isVisible());
        QCOMPARE(valueTexts(), QStringList({"CandidateName", "ExamDate", "ExamTime", "", "PassScore", "ScoreObtained",
                                            "Label1"}));
        QCOMPARE(m_program->app.globals().totalQuestions, 60);
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
        click("CmdExit");
        QVERIFY(window(WindowId::Main)->isVisible());
    }
};

QTEST_MAIN(TestScoreSheet)
#include "tst_scoresheet.moc"
