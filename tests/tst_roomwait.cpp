// The notice shown while a room is joined: the work runs on a thread of its
// own while the window keeps handling events, and Escape does not take the
// window away before the work is done.
#include "gui/room/RoomWaitNotice.h"

#include <QApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

class TestRoomWait : public QObject
{
    Q_OBJECT

private slots:
    void theWorkRunsApartWhileTheNoticeStaysAndPaints()
    {
        QThread *workThread = nullptr;
        bool shownDuringWork = false;
        bool stayedAfterEscape = false;
        QTimer::singleShot(50, [&] {
            auto *notice = qobject_cast<RoomWaitNotice *>(QApplication::activeModalWidget());
            shownDuringWork = notice && notice->isVisible();
            if (notice)
                QTest::keyClick(notice, Qt::Key_Escape);
            stayedAfterEscape = notice && notice->isVisible();
        });
        RoomWaitNotice::run(QStringLiteral("Joining..."), [&] {
            workThread = QThread::currentThread();
            QThread::msleep(400);
        });
        QVERIFY(workThread && workThread != QThread::currentThread());
        QVERIFY(shownDuringWork);
        QVERIFY(stayedAfterEscape);
        QVERIFY(!QApplication::activeModalWidget()); // gone once the work is done
    }
};

QTEST_MAIN(TestRoomWait)
#include "tst_roomwait.moc"
