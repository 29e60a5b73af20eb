/*
 * A signal handler writes one byte per signal to a pipe, and a QSocketNotifier on the read end
 * wakes the event loop, which emits Received for each byte. The pipe's ends are file-scope because
 * a handler cannot reach the object. The constructor installs the handlers only if the pipe was
 * created, and the destructor restores the defaults before it closes the pipe.
 */
#include "hall/TSignalWatch.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int WatchedSignals[] = {SIGTERM, SIGINT};
int g_pipe[2] = {-1, -1};

void SetHandler(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

void Handle(int number) {
    // Restoring the default action first makes a second signal of the same kind take that action,
    // ending the process.
    SetHandler(number, SIG_DFL);
    const unsigned char byte = static_cast<unsigned char>(number);
    // write is async-signal-safe; a failed write is ignored because a handler has no way to report
    // it.
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
}

} // namespace

TSignalWatch::TSignalWatch(QObject *parent)
    : QObject(parent) {
    // O_NONBLOCK keeps the handler's write from blocking on a full pipe and lets Read's loop stop
    // when the pipe is empty. O_CLOEXEC keeps the pipe out of exec'd children.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TSignalWatch::Read);
    for (int number : WatchedSignals)
        SetHandler(number, Handle);
}

TSignalWatch::~TSignalWatch() {
    if (!m_notifier)
        return;
    // The defaults return before the pipe closes, so no late signal writes to a closed descriptor.
    for (int number : WatchedSignals)
        SetHandler(number, SIG_DFL);
    m_notifier.reset();
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TSignalWatch::Read() {
    unsigned char byte = 0;
    // Each activation drains every pending byte, so several signals delivered together each emit
    // once.
    while (read(g_pipe[0], &byte, 1) == 1)
        emit Received(byte);
}
