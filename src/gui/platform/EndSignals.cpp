/*
 * Carries SIGTERM, SIGHUP and SIGINT from a signal handler to the event loop through a socket
 * pair: the handler writes the signal's number as one byte to one end, and a socket notifier on
 * the other end reads it in the event loop and emits endRequested().
 */
#include "gui/platform/EndSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int g_pair[2] = {-1, -1};

void onSignal(int number)
{
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
}

} // namespace

EndSignals::EndSignals(QObject *parent)
    : QObject(parent)
{
    // When no socket pair can be made, no handler is installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pair) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume.
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(number, &action, nullptr);
}

EndSignals::~EndSignals()
{
    // The handlers return to the default before the ends are closed, so no handler writes to a
    // closed descriptor.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(number, &action, nullptr);
    for (int &end : g_pair) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void EndSignals::readSignal()
{
    char byte = 0;
    // One byte per activation; each byte read emits endRequested() once.
    if (::read(g_pair[1], &byte, 1) == 1)
        emit endRequested();
}
