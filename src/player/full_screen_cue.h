#pragma once
// What full screen shows while no words are sung: before the first line the song's name and
// artist, and before any line that follows a long pause a countdown of three dots that go
// out one a second. Plain arithmetic on the song's lines and the display time, the time the
// highlight compares with syllable times, so both follow the same clock.

#include <optional>
#include <vector>

#include "lyrics/syllable_table.h"
#include "sung_progress.h"

namespace syllabeat::player {

// A pause longer than this before a line brings the countdown.
constexpr double kLongPauseMs = 6000.0;
// The countdown's length: one dot for each second of it.
constexpr double kCountdownMs = 3000.0;
constexpr int kCountdownDots = 3;
// A syllable is sung at most this long for each character, when the next comes later: the
// pace the sung colour takes where a song gives none of its own.
constexpr double kSungMsPerCharacter = SungProgress::kDefaultMsPerCharacter;

// A line of the song: from its first syllable's time to the end of its last syllable.
struct SungLine {
    double startMs = 0;
    double endMs = 0;
    bool operator==(const SungLine&) const = default;
};

// The lines of slots 1..count: a syllable whose text ends in CR or LF ends its line; a line
// with nothing but spaces and breaks is no line. A syllable lasts until the next one's time,
// at most its length at five characters a second.
std::vector<SungLine> sungLines(const lyrics::Sylls& table, int count);

struct FullScreenCue {
    bool songTitle = false;  // the song's name and artist
    int dots = 0;            // dots still lit, 0 to 3
    bool shown() const { return songTitle || dots > 0; }
    bool operator==(const FullScreenCue&) const = default;
};

// The cue at this display time: the title until the first line starts, and in the last
// three seconds before the first line, or before a line after a pause longer than six
// seconds, one dot for each second or part of one still to wait.
FullScreenCue fullScreenCueAt(const std::vector<SungLine>& lines, double displayMs);

// The next display time after this one at which the cue changes (nothing: it never does).
std::optional<double> nextCueChangeMs(const std::vector<SungLine>& lines, double displayMs);

}  // namespace syllabeat::player
