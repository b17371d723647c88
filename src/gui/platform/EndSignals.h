#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, Ctrl+C) into the
// signal endRequested(), delivered by the event loop, so that the program can
// end in order instead of at once. One object for the whole program.
class EndSignals final : public QObject
{
    Q_OBJECT

public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;

signals:
    void endRequested();

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
