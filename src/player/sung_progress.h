#pragma once
// Which part of the lyrics has been sung at a display time: everything before the part being
// sung, and a share of that part that grows evenly over the time it is sung, the way karaoke
// subtitles fill a syllable (ASS's \kf).
//
// A part is a syllable with the syllables the song reaches together with it. The highlight
// loop waits for each syllable's time in turn, so one without a time, with a time that is no
// number, or with a time no later than the one before is reached with the syllable before
// it: it is coloured as part of that one. Such syllables before the first timed one are
// coloured as part of it, never before the song reaches it.
//
// A part fills over the time until the next part begins. Before a pause of more than
// kPauseMs (a line's end) it fills at the line's own pace instead, the median time per
// character (grapheme cluster: what is drawn, not its bytes) of the line's other parts, and
// then waits; the last part of the song likewise, and never past the song's end.

#include <cstdint>
#include <optional>
#include <vector>

#include "lyrics/syllable_table.h"

namespace syllabeat::player {

class PlayClock;

struct SungPoint {
    int syllable = 0;       // the last syllable of the part being sung, 1..N; 0 before the first
    long start = 0;         // the part's offset in the lyrics text: everything before it is sung
    long length = 0;        // its length in characters
    double fraction = 0;    // the share of it sung, 0..1
    double durationMs = 0;  // how long its colouring takes, in display milliseconds
    // The display time at which the next part begins (nothing after the last one).
    std::optional<double> nextStartMs;

    // True while the current part's colour is still moving.
    bool moving() const { return syllable > 0 && fraction < 1.0; }
};

class SungProgress {
public:
    // A gap between two parts longer than this is a pause, not singing.
    static constexpr double kPauseMs = 3000.0;
    // The pace of a song with no two parts close enough to measure one by.
    static constexpr double kDefaultMsPerCharacter = 200.0;

    SungProgress() = default;  // no syllables: nothing is ever sung
    // Syllables 1..records of the table, as the lyrics text joins them.
    SungProgress(const lyrics::Sylls& table, int records);

    // The sung part at this display time (the time the highlight loop compares with the
    // syllables' times); the song's end, as a display time, where it is known.
    SungPoint at(double displayMs, std::optional<double> songEndMs = std::nullopt) const;
    // The same at the clock's present position, with the offset and speed fields the loop
    // reads (nothing sung while the position cannot be read).
    SungPoint at(const PlayClock& clock, std::int16_t theOffset, double correct,
                 std::optional<double> songEndSeconds = std::nullopt) const;

    int syllableCount() const { return m_syllables; }

private:
    struct Part {
        double reachedMs = 0;  // the display time the loop reaches its first syllable
        int lastSyllable = 0;
        long start = 0;
        long length = 0;
        double fillMs = 0;  // how long it takes to fill, before the song's end bounds it
    };
    std::vector<Part> m_parts;
    int m_syllables = 0;
};

}  // namespace syllabeat::player
