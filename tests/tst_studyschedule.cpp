// The study schedule in the bank: answers stored as memory states, questions
// due as the clock moves on, the most overdue first, and damaged rows taken
// as questions never answered.
#include "core/db/Database.h"
#include "core/exam/ExamSession.h"
#include "core/exam/History.h"
#include "core/exam/StudySchedule.h"
#include "support/BankFixture.h"
#include "support/FakePlatform.h"

#include <QTest>

namespace {

QList<study::Answer> answers(const QList<qint64> &wrong, const QList<qint64> &right)
{
    QList<study::Answer> given;
    for (const qint64 id : wrong)
        given.append({id, false});
    for (const qint64 id : right)
        given.append({id, true});
    return given;
}

} // namespace

class TestStudySchedule : public QObject
{
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<Database> m_db;
    FakeClock m_clock;

    int due(int exam = 1, const QString &candidate = QStringLiteral("Ada"))
    {
        const Result<int> count = study::dueCount(*m_db, candidate, exam, m_clock.now());
        return count ? *count : -1;
    }
    QList<qint64> dueIds(int limit = 60)
    {
        const Result<QList<qint64>> ids = study::dueQuestions(*m_db, QStringLiteral("Ada"), 1, m_clock.now(), limit);
        return ids ? *ids : QList<qint64>{-1};
    }
    void record(const QList<study::Answer> &given, int exam = 1)
    {
        const Result<void> stored = study::recordAnswers(*m_db, QStringLiteral("Ada"), exam, given, m_clock.now());
        QVERIFY2(stored, qPrintable(stored.error()));
    }

private slots:
    void init()
    {
        m_bank = std::make_unique<BankFixture>();
        m_bank->addQuestions(1, 1, 10);
        m_bank->addQuestions(2, 1, 10);
        m_db = std::make_unique<Database>();
        QVERIFY(m_db->open());
        m_clock = FakeClock();
    }
    void cleanup()
    {
        m_db.reset();
        m_bank.reset();
    }

    // A wrong answer comes back the next day, a right one two days later
    // (a first Good is kept 2.3 days); other candidates and exams keep theirs.
    void answersComeBackWhenTheyAreDue()
    {
        const QDateTime answered = m_clock.now();
        record(answers({5, 2}, {7, 1, 3}));
        QCOMPARE(due(), 0);

        m_clock.time = answered.addDays(1);
        QCOMPARE(due(), 2);
        QCOMPARE(dueIds(), (QList<qint64>{2, 5}));
        QCOMPARE(due(2), 0);
        QCOMPARE(due(1, QStringLiteral("Bo")), 0);

        m_clock.time = answered.addDays(2);
        QCOMPARE(due(), 5);
        QCOMPARE(dueIds(), (QList<qint64>{2, 5, 1, 3, 7}));
        QCOMPARE(dueIds(3), (QList<qint64>{2, 5, 1}));
    }

    // Two days after a first right answer: right again keeps it 11 days
    // more, wrong brings it back the next day.
    void aLaterAnswerMovesTheDueDate_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("dueInDays");
        QTest::newRow("right again") << true << 11;
        QTest::newRow("then wrong") << false << 1;
    }
    void aLaterAnswerMovesTheDueDate()
    {
        QFETCH(bool, right);
        QFETCH(int, dueInDays);
        record(answers({}, {4}));
        m_clock.time = m_clock.time.addDays(2);
        const QDateTime second = m_clock.now();
        record({{4, right}});
        QCOMPARE(m_bank->value(QStringLiteral("SELECT due FROM study_schedule WHERE ID = 4")).toString(),
                 history::storedDateTime(second.addDays(dueInDays)));
        m_clock.time = second.addDays(dueInDays).addSecs(-1);
        QCOMPARE(due(), 0);
        m_clock.time = second.addDays(dueInDays);
        QCOMPARE(dueIds(), QList<qint64>{4});
        QCOMPARE(m_bank->value(QStringLiteral("SELECT count(*) FROM study_schedule")).toInt(), 1);
    }

    // A stored state no review can have given counts as a question never
    // answered: it is not due, and its next answer starts afresh (a due
    // date alone is not needed for the next answer's state).
    void aDamagedRowIsAQuestionNeverAnswered_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("startsAfresh");
        QTest::newRow("stability not a number") << "stability = 'plenty'" << true;
        QTest::newRow("stability 0") << "stability = 0" << true;
        QTest::newRow("stability Null") << "stability = NULL" << true;
        QTest::newRow("difficulty above 10") << "difficulty = 11" << true;
        QTest::newRow("no date of the last answer") << "last_review = 'last week'" << true;
        QTest::newRow("a due date that is none") << "due = '2026'" << false;
    }
    void aDamagedRowIsAQuestionNeverAnswered()
    {
        QFETCH(QString, set);
        QFETCH(bool, startsAfresh);
        const QDateTime answered = m_clock.now();
        record(answers({6}, {}));
        m_bank->exec(QStringLiteral("UPDATE study_schedule SET %1").arg(set));
        m_clock.time = answered.addDays(5);
        QCOMPARE(due(), 0);
        QCOMPARE(dueIds(), QList<qint64>());
        if (!startsAfresh)
            return;

        record(answers({}, {6})); // as a first right answer: due in two days
        m_clock.time = m_clock.time.addDays(2).addSecs(-1);
        QCOMPARE(due(), 0);
        m_clock.time = m_clock.time.addSecs(1);
        QCOMPARE(due(), 1);
    }

    // An ended exam's answered questions go into the schedule when its
    // attempt is stored, a question left blank does not; a schedule that
    // cannot be written is said, and the attempt stays in the history.
    void anEndedExamSchedulesItsAnsweredQuestions_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("schedule written") << false;
        QTest::newRow("schedule refused") << true;
    }
    void anEndedExamSchedulesItsAnsweredQuestions()
    {
        QFETCH(bool, refused);
        m_bank->addQuestion(3, {1, QStringLiteral("right"), {1}, {1}});
        m_bank->addQuestion(3, {2, QStringLiteral("wrong"), {1}, {2}});
        m_bank->addQuestion(3, {3, QStringLiteral("blank"), {1}, {}});
        if (refused)
            m_bank->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON study_schedule "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        ExamSession session(*m_db, 3, QStringLiteral("Ada"), m_clock.now());
        for (int id = 1; id <= 3; ++id)
            m_bank->exec(QStringLiteral("INSERT INTO tblRandom (sl_no, ID) VALUES (?, ?)"), {id, id});
        QVERIFY(session.openStoredDraw());
        QVERIFY(session.finish());
        const QDateTime ended = m_clock.now().addSecs(600);
        const Result<RecordedResult> recorded = session.recordResult(ended);
        QVERIFY2(recorded, qPrintable(recorded.error()));
        QCOMPARE(recorded->notStored, QString());
        QCOMPARE(recorded->notScheduled.contains(QStringLiteral("refused")), refused);
        QCOMPARE(m_bank->value(QStringLiteral("SELECT count(*) FROM attempts")).toInt(), 1);
        if (refused)
            return;
        m_clock.time = ended.addDays(1);
        QCOMPARE(study::dueQuestions(*m_db, QStringLiteral("Ada"), 3, m_clock.now(), 60).value(), QList<qint64>{2});
        QVERIFY(session.recordResult(ended.addDays(1))); // given again, it stores nothing more
        const QString reviewed = QStringLiteral("SELECT count(*) FROM study_schedule WHERE last_review = '%1'");
        QCOMPARE(m_bank->value(reviewed.arg(history::storedDateTime(ended))).toInt(), 2);
        QCOMPARE(m_bank->value(QStringLiteral("SELECT count(*) FROM study_schedule")).toInt(), 2);
    }

    // A question taken out of the bank cannot be asked again.
    void aQuestionNoLongerInTheExamIsNotDue()
    {
        record(answers({1, 2, 3}, {}));
        m_bank->exec(QStringLiteral("DELETE FROM exam1 WHERE ID = 2"));
        m_clock.time = m_clock.time.addDays(1);
        QCOMPARE(due(), 2);
        QCOMPARE(dueIds(), (QList<qint64>{1, 3}));
    }
};

QTEST_GUILESS_MAIN(TestStudySchedule)
#include "tst_studyschedule.moc"
