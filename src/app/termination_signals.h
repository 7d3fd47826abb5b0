#pragma once
// SIGTERM and SIGINT as an event: a logout, a shutdown or Ctrl+C in the terminal reaches the
// event loop, where the program ends the way its Exit command does, instead of being cut off
// wherever it is (or, with a library's handler in the way, not ending at all).

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace syllabeat::app {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM and SIGINT from here on, except one the program was started with
    // ignored: a script's background job keeps ignoring Ctrl+C. The handler only writes the
    // signal's number into a pipe, so it is safe on whichever thread the signal lands (the
    // audio and decode threads included) and never interrupts what the event loop is doing:
    // a save that has begun runs to its end first. One instance at a time; needs the
    // QCoreApplication.
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts back the actions found at construction.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the handler is in place for signalNumber now.
    bool catches(int signalNumber) const;

signals:
    // In the event loop, once, with the first signal that came. The actions found at
    // construction are back by then, so a further signal ends a shutdown that stalls.
    void received(int signalNumber);

private:
    void drainPipe();
    void restoreActions();

    struct Caught {
        int signalNumber;
        bool installed = false;
        struct sigaction previous {};
    };
    std::array<Caught, 2> m_caught{{{SIGTERM}, {SIGINT}}};
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace syllabeat::app
