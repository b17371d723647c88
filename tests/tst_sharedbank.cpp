// What another copy of the program or another program does to the bank under
// a running exam: a second copy on the same bank is told where the exam is
// open and changes nothing; a lock left by a dead process is taken over; a
// bank file replaced or deleted under the exam is noticed, nothing is written
// into its replacement, and the answers can be saved to a new bank file.
#include "core/db/ExamTables.h"
#include "core/exam/TickClock.h"
#include "support/ProgramFixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>

#include <cstdio>

namespace {

const QString kOpenElsewhere =
    QStringLiteral("Varnex Exam #1 is open in another Corvantis window (process %1). Finish or close it there first.")
        .arg(QCoreApplication::applicationPid());
const QString kSharedDraw = QStringLiteral(" The exams share one draw of questions, so no exam can start until then.");

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The first column of a query on a bank file other than the fixture's.
QVariantList columnOf(const QString &path, const QString &sql)
{
    QVariantList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(sql))
            while (query.next())
                values.append(query.value(0));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return values;
}

} // namespace

class TestSharedBank : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_first;

    ExamSession *session() { return m_first->app.flow().session(); }
    void tickFirstChoice()
    {
        const bool single = m_first->control<QRadioButton>(WindowId::Exam, "Option1")->isVisible();
        m_first->click(WindowId::Exam, single ? "Option1" : "Check1");
    }
    void answerAndMoveOn()
    {
        tickFirstChoice();
        m_first->click(WindowId::Exam, "CmdNextQ");
    }
    // Exam 1 running in the first copy: two questions answered, on the third.
    void runExamOneInFirstCopy()
    {
        m_first->startExam(1);
        QVERIFY(m_first->isVisible(WindowId::Exam));
        answerAndMoveOn();
        answerAndMoveOn();
        m_first->fakes.prompts.clear();
    }
    // What the first copy has stored of its exam.
    QString storedExam()
    {
        QStringList parts;
        for (const QVariant &id : m_first->bank.column("SELECT ID FROM tblRandom"))
            parts << m_first->bank.marks(1, id.toInt());
        for (const QVariant &row :
             m_first->bank.column("SELECT exam || '/' || candidate || '/' || position FROM exam_progress"))
            parts << row.toString();
        return parts.join(QLatin1Char(' '));
    }

private slots:
    void init()
    {
        m_first = std::make_unique<ProgramFixture>();
        for (const int exam : {1, 2})
            m_first->bank.addMixedQuestions(exam, 1, 60, [](int) { return QVariant(); });
        m_first->bank.addTestInformation();
    }

    void cleanup()
    {
        const QString unexpected = m_first->unexpectedPrompts();
        m_first.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
    }

    // A second copy on the same bank while the first runs exam 1: whatever
    // it tries on an exam, it is told where exam 1 is open and changes
    // nothing; its reviews still work, and the first copy goes on.
    void aSecondCopyLeavesTheRunningExamAlone_data()
    {
        QTest::addColumn<int>("exam");
        QTest::addColumn<bool>("resumeOffered"); // the running exam's progress is in the bank
        QTest::addColumn<QString>("told");
        QTest::newRow("exam 1 from the menu") << 1 << true << kOpenElsewhere;
        QTest::newRow("exam 2, drawn") << 2 << true << kOpenElsewhere + kSharedDraw;
        QTest::newRow("exam 1, its progress not yet stored") << 1 << false << kOpenElsewhere;
    }
    void aSecondCopyLeavesTheRunningExamAlone()
    {
        QFETCH(int, exam);
        QFETCH(bool, resumeOffered);
        QFETCH(QString, told);
        runExamOneInFirstCopy();
        if (!resumeOffered)
            m_first->bank.exec("DELETE FROM exam_progress");
        const QString before = storedExam();

        FakePlatform fakes;
        Application second(fakes.platform);
        second.start(); // the running exam is not offered as an unfinished one
        QVERIFY2(fakes.prompts.shown().isEmpty(), qPrintable(fakes.prompts.texts().join(", ")));
        fakes.prompts.queueInput(QStringLiteral("Bob"));
        child<QAction>(second.windows().find(WindowId::Main), QStringLiteral("mnuExamsub%1").arg(exam))->trigger();
        if (QWidget *information = second.windows().find(WindowId::TestInformation);
            information && information->isVisible()) {
            QTest::mouseClick(child<QAbstractButton>(information, "Command1"), Qt::LeftButton);
            QTest::mouseClick(child<QAbstractButton>(second.windows().find(WindowId::StartNotice), "OKButton"),
                              Qt::LeftButton);
        }
        QCOMPARE(fakes.prompts.texts().filter(QStringLiteral("open in another")), QStringList{told});
        QVERIFY(!second.flow().session());
        QVERIFY(second.windows().find(WindowId::Main)->isVisible());
        QCOMPARE(storedExam(), before);

        child<QAction>(second.windows().find(WindowId::Main), "menuFileSubExam1")->trigger();
        QVERIFY(second.windows().find(reviewWindowId(1))->isVisible());
        QVERIFY(fakes.prompts.unexpected().isEmpty());

        answerAndMoveOn(); // the first copy still stores its marks
        QCOMPARE(m_first->bank.marks(1, int(session()->drawnIds().at(2))).count(QLatin1Char('1')), 1);
    }

    // The exam once ended in the first copy, the second may take it.
    void theLockEndsWithTheExam()
    {
        runExamOneInFirstCopy();
        QVERIFY(QFile::exists(m_first->bank.bankPath() + ".exam1.lock"));
        m_first->endExam();
        m_first->click(WindowId::ScoreSheet, "CmdExit");
        QVERIFY(!QFile::exists(m_first->bank.bankPath() + ".exam1.lock"));

        FakePlatform fakes;
        Application second(fakes.platform);
        second.start();
        fakes.prompts.queueInput(QStringLiteral("Bob"));
        child<QAction>(second.windows().find(WindowId::Main), "mnuExamsub2")->trigger();
        QTest::mouseClick(child<QAbstractButton>(second.windows().find(WindowId::TestInformation), "Command1"),
                          Qt::LeftButton);
        QTest::mouseClick(child<QAbstractButton>(second.windows().find(WindowId::StartNotice), "OKButton"),
                          Qt::LeftButton);
        QVERIFY(second.flow().session());
    }

    // Locks on exams 1 and 2 left by a process that has ended are taken over.
    void aLockOfADeadProcessIsTakenOver()
    {
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        for (const int exam : {1, 2}) {
            QFile lock(m_first->bank.bankPath() + QStringLiteral(".exam%1.lock").arg(exam));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(deadPid) + "\nvarnex_pro\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        m_first->startExam(1);
        QVERIFY2(session(), qPrintable(m_first->fakes.prompts.texts().join(", ")));
        QFile lock(m_first->bank.bankPath() + ".exam1.lock");
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
    }

    // The bank file replaced (another bank renamed over it) or deleted under
    // the running exam, noticed at the next move or by the clock's store:
    // the candidate is told at once, nothing is written into the file now
    // at the bank's place, and Yes saves the answers, the one on screen with
    // them, and the progress to a new bank file beside it.
    void aBankReplacedOrDeletedUnderTheExam_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("byTheClock");
        QTest::addColumn<QString>("what");
        QTest::newRow("replaced, at Next") << true << false << QStringLiteral("was replaced by another file");
        QTest::newRow("deleted, by the clock") << false << true << QStringLiteral("was deleted");
    }
    void aBankReplacedOrDeletedUnderTheExam()
    {
        QFETCH(bool, replaced);
        QFETCH(bool, byTheClock);
        QFETCH(QString, what);
        const QString bankPath = m_first->bank.bankPath();
        const QString otherPath = m_first->bank.folder() + "/other.mdb";
        m_first->bank.exec("VACUUM INTO ?", {otherPath});
        runExamOneInFirstCopy();
        const QList<qint64> drawn = session()->drawnIds();
        tickFirstChoice(); // the third question's mark, not yet written

        QVERIFY(replaced ? std::rename(qPrintable(otherPath), qPrintable(bankPath)) == 0 : QFile::remove(bankPath));
        const QByteArray replacement = fileHash(bankPath);
        m_first->fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        if (byTheClock) {
            for (int i = 0; i < 15; ++i)
                session()->clock().tick();
        } else {
            m_first->click(WindowId::Exam, "CmdNextQ");
        }
        QTRY_VERIFY(m_first->isVisible(WindowId::Main));
        QVERIFY(!m_first->window(WindowId::Exam) || !m_first->isVisible(WindowId::Exam));

        const QStringList saved = QDir(m_first->bank.folder()).entryList({"varnex09-saved-*.mdb"});
        QCOMPARE(saved.size(), 1);
        QCOMPARE(m_first->fakes.prompts.texts(),
                 QStringList({QStringLiteral("The question database varnex09.mdb in the folder %1 %2 after the program "
                                             "opened it. Nothing more is written to it, and Varnex Exam #1 ends here. "
                                             "Save this exam's answers to a new bank file %3 in the same folder?")
                                  .arg(QDir::toNativeSeparators(m_first->bank.folder()), what, saved.first()),
                              QStringLiteral("This exam's answers were saved in %1. Put that file in the place of "
                                             "varnex09.mdb to take the exam up again.")
                                  .arg(saved.first())}));
        QCOMPARE(fileHash(bankPath), replacement);
        if (replaced) {
            QCOMPARE(columnOf(bankPath, "SELECT count(*) FROM exam_progress").value(0, 0).toInt(), 0);
            QCOMPARE(columnOf(bankPath, "SELECT count(*) FROM " + bank::answerSheetTable(1)
                                            + " WHERE correctanswer1 OR correctanswer2")
                         .value(0)
                         .toInt(),
                     0);
        }

        const QString copy = m_first->bank.folder() + "/" + saved.first();
        for (int position = 0; position < 3; ++position)
            QCOMPARE(columnOf(copy, QStringLiteral("SELECT correctanswer1 FROM %1 WHERE ID = %2")
                                        .arg(bank::answerSheetTable(1))
                                        .arg(drawn.at(position)))
                         .value(0)
                         .toInt(),
                     1);
        QCOMPARE(columnOf(copy, "SELECT exam || '/' || candidate || '/' || position FROM exam_progress"),
                 QVariantList{QStringLiteral("1/Ada/2")});
    }
};

QTEST_MAIN(TestSharedBank)
#include "tst_sharedbank.moc"
