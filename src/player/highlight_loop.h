#pragma once
// The highlight loop as a plain object: each poll() is one comparison of the wait, and a
// comparison that reaches the awaited time ends the pass, advances one slot and shows the
// next pass's selection. Whoever drives it lets the pending events run between two polls, so
// every other handler runs between two comparisons and the loop sees changed fields at the
// next one; nothing ever waits inside a handler.

#include <cstdint>
#include <optional>

#include "lyrics/syllable_table.h"

namespace syllabeat::player {

// The player's public fields the loop shares with the handlers; they live in PlayerWindow.
struct LoopFields {
    std::int16_t& FullScreenMode;
    double& Current;
    double& SyllPosition;
    std::int16_t& TheOffset;
    double& Correct;
};

// Where the loop reads the playing position.
class PlayClock {
public:
    virtual ~PlayClock() = default;
    // Seconds; nothing when the position cannot be read.
    virtual std::optional<double> positionSeconds() const = 0;
    // How many of those seconds pass per second of wall time, to time the next poll (1.0
    // when unknown).
    virtual double rate() const = 0;
};

// The two lyrics boxes.
enum class LyricsTarget { Player, FullScreen };

class SelectionSink {
public:
    virtual ~SelectionSink() = default;
    virtual void setSelectionStart(LyricsTarget box, long offset) = 0;
    virtual void setSelectionLength(LyricsTarget box, long length) = 0;
};

class HighlightLoop {
public:
    enum class Poll {
        Waiting,     // the awaited time is not reached yet
        Advanced,    // one slot passed and the next pass's selection shown: poll again at once
        Unreadable,  // the position could not be read: the wait goes on
        PastTable,   // the pass after slot 10000 is shown; nothing is left to wait for
        SongSung,    // the song's last syllable is selected and stays so; nothing is left to wait for
    };

    struct Result {
        Poll poll = Poll::Waiting;
        // For Waiting: wall-clock milliseconds until the display time reaches the awaited
        // time at the present rate, offset and speed (nothing when it will not by itself).
        std::optional<double> dueInMs;
    };

    HighlightLoop(LoopFields fields, const lyrics::Sylls& table, const PlayClock& clock, SelectionSink& sink);

    // The song fills slots 1..records; the slots above hold what longer songs left there.
    // The loop stops at the song's last syllable, which stays selected while the song plays
    // on: a slot after it holds no time of this song. Until told, the whole table counts.
    void setRecords(int records) { m_records = records; }

    // The loop's first step and its first pass's selection (a caret at offset 0).
    void start();
    // One comparison; see Poll.
    Result poll();

    // The time a comparison awaits for a slot: an empty time cell and one that holds no
    // number count as 0, so such a slot never holds the loop up.
    static double awaitedTime(const lyrics::Sylls& table, int slot);

private:
    void showSelection();

    LoopFields m_fields;
    const lyrics::Sylls& m_table;
    const PlayClock& m_clock;
    SelectionSink& m_sink;
    int m_records = lyrics::kLastSlot;
};

}  // namespace syllabeat::player
