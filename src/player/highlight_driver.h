#pragma once
// Runs the highlight loop from the event loop: one poll per timer shot, the next shot timed
// for the moment the awaited syllable falls due, never later than a short bound so that
// changes of offset, speed and position are followed; catch-up polls follow one another with
// only the pending events between them. Nothing polls while the component neither plays nor
// has been told of a change (wake()), since a position standing still cannot reach a time.

#include <QObject>
#include <QTimer>
#include <memory>

#include "highlight_loop.h"

namespace syllabeat::media {
class MediaPlayer;
}

namespace syllabeat::player {

// The media player component as the loop's clock.
//
// The speed slider sets TheOffset to 1000 / rate, rounded, so that ⌊P × TheOffset⌋ is in the
// song's milliseconds for a position that runs at normal speed whatever the rate. The
// component's position is the song's own time, which already runs `rate` times as fast: fed
// in as it is, the highlight would fall behind the music at every speed but 1.0 (at 2.0 a
// syllable sung at 60 s would be shown at 120 s), and the rounding of TheOffset alone would
// put it up to 0.1 % off (180 ms after three minutes at 2.2). So the loop is handed the
// song's time in TheOffset's scale: ⌊P × TheOffset⌋ is then the song's milliseconds at
// every speed, and Correct and the fixed lead keep their meaning.
class MediaClock final : public PlayClock {
public:
    MediaClock(const media::MediaPlayer& player, const std::int16_t& theOffset)
        : m_player(player), m_theOffset(theOffset) {}
    std::optional<double> positionSeconds() const override;
    double rate() const override;

private:
    double scale() const;  // loop seconds per second of the song's time

    const media::MediaPlayer& m_player;
    const std::int16_t& m_theOffset;
};

class HighlightDriver : public QObject {
    Q_OBJECT
public:
    // The longest time between two polls while the component plays. The poll that selects a
    // syllable is timed for its moment, and offset, speed, seek and play changes wake the loop
    // at once, so this only bounds how late a change nothing reports is followed. Every poll
    // wakes the UI thread, which costs about 0.1 ms of CPU on a virtual machine: 20 ms cost a
    // quarter of the player's CPU while the sung colour moved, for no gain in the selection's
    // lateness (p50 0.9-1.3 ms, p99 2.0-2.3 ms at 50 ms).
    static constexpr int kMaxPollIntervalMs = 250;

    HighlightDriver(LoopFields fields, const lyrics::Sylls& table, media::MediaPlayer& player, SelectionSink& sink,
                    QObject* parent = nullptr);

    // Begins the loop from the first syllable, replacing a running one.
    void start();
    // Something the loop reads has changed (a reset, an offset or speed input, a load):
    // poll soon even while the component stands still.
    void wake();
    // The loaded song's syllables are slots 1..records (see HighlightLoop::setRecords).
    void setRecords(int records) { m_loop.setRecords(records); }
    // Abandons the loop (the program ends).
    void halt();
    // While suspended the loop neither polls nor advances; it goes on from where it stood.
    // (A modal window over the player holds the loop, as the handler that opened it would.)
    void setSuspended(bool suspended);

    bool running() const { return m_running; }
    bool polling() const { return m_timer.isActive(); }
    // The clock the loop reads, for whatever else must follow the same heard position.
    const MediaClock& clock() const { return m_clock; }
    // Polls made since start(), for tests and the benchmarks.
    long long pollCount() const { return m_polls; }

private:
    void pollOnce();
    void schedule(int delayMs);

    MediaClock m_clock;
    media::MediaPlayer& m_player;
    HighlightLoop m_loop;
    QTimer m_timer;
    bool m_running = false;
    bool m_suspended = false;
    long long m_polls = 0;
};

}  // namespace syllabeat::player
