#include "termination_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace syllabeat::app {

namespace {

struct SignalPipe {
    int readFd = -1;
    int writeFd = -1;
    int error = 0;  // errno of a pipe that could not be made
};

// Made once and never closed: a handler still running on another thread while the actions
// are put back must not write into a descriptor that has been reused by then.
const SignalPipe& signalPipe() {
    static const SignalPipe pipe = [] {
        SignalPipe made;
        int fds[2];
        // Non-blocking at both ends: the handler never waits on a full pipe (the bytes already
        // in it wake the loop), and the loop reads until it is empty.
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            made.readFd = fds[0];
            made.writeFd = fds[1];
        } else {
            made.error = errno;
        }
        return made;
    }();
    return pipe;
}

// The pipe's write end for the handler, which must not touch the function-local static.
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the descriptor without a lock");
std::atomic<int> g_writeFd{-1};

// Only async-signal-safe calls here.
void writeSignalNumber(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_writeFd.load(std::memory_order_relaxed), &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    const SignalPipe& pipe = signalPipe();
    if (pipe.readFd < 0) {
        // Without the pipe the signals keep their usual effect: the program ends at once.
        std::fprintf(stderr,
                     "syllabeat: cannot prepare for a logout or Ctrl+C (%s); either will end the program at once, "
                     "without closing its windows first.\n",
                     std::strerror(pipe.error));
        return;
    }
    // What an instance before this one left unread belongs to it.
    unsigned char stale[64];
    while (::read(pipe.readFd, stale, sizeof stale) > 0) {
    }
    g_writeFd.store(pipe.writeFd, std::memory_order_relaxed);

    m_notifier = new QSocketNotifier(pipe.readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drainPipe);

    struct sigaction action {};
    action.sa_handler = &writeSignalNumber;
    sigemptyset(&action.sa_mask);
    // A call the signal interrupts on any thread (a save's write, a wait) goes on as if nothing came.
    action.sa_flags = SA_RESTART;
    for (Caught& caught : m_caught) {
        if (::sigaction(caught.signalNumber, nullptr, &caught.previous) != 0) continue;
        if (caught.previous.sa_handler == SIG_IGN) continue;
        caught.installed = ::sigaction(caught.signalNumber, &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals() { restoreActions(); }

bool TerminationSignals::catches(int signalNumber) const {
    for (const Caught& caught : m_caught) {
        if (caught.signalNumber == signalNumber) return caught.installed;
    }
    return false;
}

void TerminationSignals::drainPipe() {
    unsigned char bytes[64];
    int first = 0;
    while (::read(signalPipe().readFd, bytes, sizeof bytes) > 0) {
        if (first == 0) first = bytes[0];
    }
    if (first == 0) return;
    m_notifier->setEnabled(false);
    restoreActions();
    emit received(first);
}

void TerminationSignals::restoreActions() {
    for (Caught& caught : m_caught) {
        if (!caught.installed) continue;
        ::sigaction(caught.signalNumber, &caught.previous, nullptr);
        caught.installed = false;
    }
}

}  // namespace syllabeat::app
