#pragma once
// The night going on by itself: the queue's first entry plays, and when it ends the next
// singer is announced for the pause set by the host, then plays at their key. The host may
// skip the one announced, hold the countdown, go on, or stop. An entry that cannot be played
// is taken off with a message naming it, and the next is announced. One one-second timer,
// running only while counting.

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

#include "library/queue.h"

namespace syllabeat::night {

class NightStage;

constexpr int kMinPauseSeconds = 0;
constexpr int kMaxPauseSeconds = 60;
constexpr int kDefaultPauseSeconds = 10;

class NightRun : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Singing, Counting, Held };

    NightRun(library::Queue& queue, NightStage& stage, QObject* parent = nullptr);

    void setPauseSeconds(int seconds);
    int pauseSeconds() const { return m_pauseSeconds; }

    // "Play the queue": the first entry plays now (a countdown or a hold is cut short).
    void playFirst();
    // The song the night started has ended by itself (or failed while playing).
    void songEnded();
    // During the pause: the announced entry is taken off and the next one announced.
    void skip();
    // The countdown stops where it is; goOn() starts it again from there.
    void hold();
    void goOn();
    // The night stops: nothing more starts by itself; the queue stays as it is.
    void stop();
    // The queue changed (added, moved, removed): the announced line follows its first entry.
    void queueChanged();

    State state() const { return m_state; }
    int secondsLeft() const { return m_secondsLeft; }
    // The entry playing now, started by the night.
    const std::optional<library::QueueEntry>& singing() const { return m_singing; }

signals:
    void stateChanged();
    // The queue was changed by the run (an entry sung, skipped or taken off).
    void queueTaken();

private:
    void announce();
    void tick();
    void startNext();
    void showLine();
    void setState(State state);
    void report(const QString& text);

    library::Queue& m_queue;
    NightStage& m_stage;
    QTimer m_tick;
    State m_state = State::Idle;
    int m_pauseSeconds = kDefaultPauseSeconds;
    int m_secondsLeft = 0;
    std::optional<library::QueueEntry> m_singing;
};

// "Starts in 10 s", "Held", "Starting".
QString countdownText(NightRun::State state, int secondsLeft);

}  // namespace syllabeat::night
