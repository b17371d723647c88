#include "gui/app/SharedGlobals.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<QString>)

class TestSharedGlobals : public QObject
{
    Q_OBJECT

private slots:
    void everyValueStartsEmpty()
    {
        const SharedGlobals globals;
        QCOMPARE(globals.activeExam, 0);
        QVERIFY(globals.candidateName.isEmpty());
        QCOMPARE(globals.examMinutes, 0);
        QCOMPARE(globals.passScore, 0);
        QCOMPARE(globals.totalQuestions, 0);
        QVERIFY(!globals.exhibitPath.has_value());
        QCOMPARE(globals.wrongAnswerExam, 0);
        QCOMPARE(globals.examQuestionNumber, 0);
        QVERIFY(!globals.isTimedExam());
    }

    void firstIncrementOfAnEmptyCounterGivesOne()
    {
        SharedGlobals globals;
        ++globals.examQuestionNumber;
        QCOMPARE(globals.examQuestionNumber, 1);
    }

    void setExamMinutesStoresNinety()
    {
        SharedGlobals globals;
        globals.setExamMinutes();
        QCOMPARE(globals.examMinutes, 90);
    }

    void timedExamOnlyForOneToThree_data()
    {
        QTest::addColumn<int>("activeExam");
        QTest::addColumn<bool>("timed");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("exam 1") << 1 << true;
        QTest::newRow("exam 3") << 3 << true;
        QTest::newRow("review 11") << 11 << false;
        QTest::newRow("review 33") << 33 << false;
    }
    void timedExamOnlyForOneToThree()
    {
        QFETCH(int, activeExam);
        QFETCH(bool, timed);
        SharedGlobals globals;
        globals.activeExam = activeExam;
        QCOMPARE(globals.isTimedExam(), timed);
    }

    void exhibitOnlyForANonEmptyFileName_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<bool>("exhibit");
        QTest::newRow("Empty or Null") << std::optional<QString>() << false;
        QTest::newRow("empty text") << std::optional<QString>(QString()) << false;
        QTest::newRow("a blank") << std::optional<QString>(QStringLiteral(" ")) << true;
        QTest::newRow("file name") << std::optional<QString>(QStringLiteral("e1.png")) << true;
    }
    void exhibitOnlyForANonEmptyFileName()
    {
        QFETCH(std::optional<QString>, path);
        QFETCH(bool, exhibit);
        SharedGlobals globals;
        globals.exhibitPath = path;
        QCOMPARE(globals.hasExhibit(), exhibit);
    }
};

QTEST_GUILESS_MAIN(TestSharedGlobals)
#include "tst_sharedglobals.moc"
