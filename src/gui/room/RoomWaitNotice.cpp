/*
 * Shows a modal notice that cannot be closed, with a busy bar, while a job runs on a worker
 * thread; a local event loop keeps the window painting until the worker ends that loop.
 */
#include "gui/room/RoomWaitNotice.h"

#include "gui/kit/AppStyle.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <thread>

RoomWaitNotice::RoomWaitNotice(const QString &text)
{
    setObjectName(QStringLiteral("frmRoomWait"));
    setWindowTitle(QStringLiteral("Training Room"));
    setFont(appstyle::formFont());
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("lblRoomWait"));
    label->setTextFormat(Qt::PlainText); // the room's address is outside input
    label->setWordWrap(true);
    auto *busy = new QProgressBar(this);
    busy->setRange(0, 0); // no end known: the bar only moves
    busy->setAccessibleName(text);
    busy->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(busy);
    setMinimumWidth(420);
}

void RoomWaitNotice::run(const QString &text, const std::function<void()> &work)
{
    RoomWaitNotice notice(text);
    notice.setModal(true);
    notice.show();
    QEventLoop waiting;
    std::thread worker([&] {
        work();
        // The call is queued, so quit runs on the loop's own thread; if the job ends before exec
        // starts, the posted call waits and ends the loop as soon as it runs.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
}
