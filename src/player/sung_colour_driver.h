#pragma once
// Moves the sung colouring of the lyrics boxes from the heard-position clock the highlight
// reads. While the current syllable's colour moves it ticks once a frame, less often when the
// syllable is narrow (never more than once for each pixel the colour moves); once the
// syllable is full it waits, with one shot, for the next syllable's time; nothing ticks while
// the component neither plays nor has been told of a change (wake()). While the component is
// stopped nothing is shown sung.

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "sung_progress.h"

namespace syllabeat::media {
class MediaPlayer;
}

namespace syllabeat::player {

class PlayClock;

// Where the sung part is shown: the two lyrics boxes.
class SungSink {
public:
    virtual ~SungSink() = default;
    // Shows it; returns the widest the current syllable is in pixels in the boxes shown
    // (0 when none shows it).
    virtual double showSung(const SungPoint& point) = 0;
};

class SungColourDriver : public QObject {
    Q_OBJECT
public:
    // The shortest time between two ticks: 25 frames a second, the rate of much karaoke
    // video. Each frame costs the whole process about 0.3 ms of a core (waking, painting the
    // strip, handing it to the display), so 60 would take 2 % of a core on its own
    // (bench/player/colour_harness.cpp measures it).
    static constexpr int kFrameMs = 40;
    // How long after a syllable's time the driver looks by itself, should the highlight not
    // have woken it when it selected that syllable.
    static constexpr int kAfterHighlightMs = 3;
    // How soon to look again while the position cannot be read.
    static constexpr int kUnreadableRetryMs = 20;

    SungColourDriver(const PlayClock& clock, const std::int16_t& theOffset, const double& correct,
                     media::MediaPlayer& player, SungSink& sink, QObject* parent = nullptr);

    // The syllables of a new text; shows its sung part at once.
    void setProgress(SungProgress progress);
    // Something the colouring reads has changed (offset, speed, position, playing or not,
    // the highlight's selection).
    void wake();
    // While suspended nothing ticks; it goes on from the clock when resumed.
    void setSuspended(bool suspended);
    // Stops for good (the program ends).
    void halt();

    const SungPoint& shown() const { return m_shown; }
    bool ticking() const { return m_timer.isActive(); }
    // Ticks since construction, for tests and the benchmarks.
    long long tickCount() const { return m_ticks; }

private:
    void tick();
    void schedule(double delayMs);

    const PlayClock& m_clock;
    const std::int16_t& m_theOffset;
    const double& m_correct;
    media::MediaPlayer& m_player;
    SungSink& m_sink;
    SungProgress m_progress;
    SungPoint m_shown;
    QTimer m_timer;
    bool m_suspended = false;
    bool m_halted = false;
    long long m_ticks = 0;
};

}  // namespace syllabeat::player
