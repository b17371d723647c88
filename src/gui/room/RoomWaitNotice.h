#pragma once

#include <QDialog>

#include <functional>

// A small window that says what the program waits for while work that may
// take long (a whole class joining a room at once) runs on a thread of its
// own: the window keeps painting, and the work cannot be left half done, so
// the window cannot be closed; it goes when the work ends.
class RoomWaitNotice final : public QDialog
{
    Q_OBJECT

public:
    // Shows text, runs work on another thread and returns when it is done.
    static void run(const QString &text, const std::function<void()> &work);

    void reject() override { } // Escape and the frame's close wait with the rest

private:
    explicit RoomWaitNotice(const QString &text);
};
