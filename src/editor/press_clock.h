#pragma once
// Times a NEXT SYLLABLE press to the playing position at the moment of the press, not at the
// moment its handler gets to run. The window hands every input event that may press the
// button to capture() at the earliest point it reaches the window, before any handler or
// list scrolling; the handler then takes that reading. An event that waited in the queue
// (a busy event loop) is dated back by its age where the window system's timestamps run on
// the same clock as ours.

#include <chrono>
#include <cstdint>
#include <optional>

class QInputEvent;

namespace syllabeat::media {
class MediaPlayer;
}

namespace syllabeat::editor {

class PressClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit PressClock(const media::MediaPlayer& player);

    // Reads the position for an input event that is about to be delivered.
    void capture(const QInputEvent& event);
    // The position for the press being handled: the reading captured for its input event
    // when there is a fresh one (a mouse button may be held, an access key clicks ~100 ms
    // later), else the position now. Each reading serves one press.
    double take();

    // How long ago the window system stamped the event, when its timestamp is a reading of
    // the monotonic clock in whole milliseconds (X11, Wayland) and not some other count
    // (synthetic events); nothing otherwise. The stamp rounds the moment down, so the event
    // happened within the millisecond after it. Within a millisecond of the stamp it may not
    // have waited at all: 0, which is right to the delivery's own latency in the usual case
    // of an idle event loop. Later, it surely waited: the age is taken from the middle of
    // the stamp's millisecond, good to half a millisecond.
    static std::optional<double> eventAgeMs(std::uint32_t timestampMs, Clock::time_point now);

private:
    struct Reading {
        double positionSeconds;
        Clock::time_point at;
    };

    const media::MediaPlayer& m_player;
    std::optional<Reading> m_pending;
};

}  // namespace syllabeat::editor
