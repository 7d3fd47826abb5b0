#pragma once
// Which part of the lyrics has been sung at a display time: every syllable before the current
// one, and a share of the current one that grows evenly from its time until the next
// syllable's time, at most at five characters a second, so that a held note does not leave a
// short syllable creeping across the screen. The current syllable is found as the highlight
// loop finds it: the loop waits for each syllable's time in turn, so a syllable whose time is
// earlier than the one before it (or empty) is reached together with that one.

#include <cstdint>
#include <optional>
#include <vector>

#include "lyrics/syllable_table.h"

namespace syllabeat::player {

class PlayClock;

struct SungPoint {
    int syllable = 0;       // the syllable being sung, 1..N; 0 before the first
    long start = 0;         // its offset in the lyrics text: everything before it is sung
    long length = 0;        // its length in characters
    double fraction = 0;    // the share of it sung, 0..1
    double durationMs = 0;  // how long its colouring takes, in display milliseconds
    // The display time at which the next syllable begins (nothing after the last one).
    std::optional<double> nextStartMs;

    // True while the current syllable's colour is still moving.
    bool moving() const { return syllable > 0 && fraction < 1.0; }
};

class SungProgress {
public:
    // Characters a second at which a syllable's colour moves at its slowest.
    static constexpr double kSlowestCharactersPerSecond = 5.0;

    SungProgress() = default;  // no syllables: nothing is ever sung
    // Syllables 1..records of the table, as the lyrics text joins them.
    SungProgress(const lyrics::Sylls& table, int records);

    // The sung part at this display time (the time the highlight loop compares with the
    // syllables' times).
    SungPoint at(double displayMs) const;
    // The same at the clock's present position, with the offset and speed fields the loop
    // reads (nothing sung while the position cannot be read).
    SungPoint at(const PlayClock& clock, std::int16_t theOffset, double correct) const;

    int syllableCount() const { return static_cast<int>(m_reachedMs.size()); }

private:
    // For syllable k (index k - 1): the display time the loop reaches it, its text's offset
    // and length.
    std::vector<double> m_reachedMs;
    std::vector<long> m_starts;
    std::vector<long> m_lengths;
};

}  // namespace syllabeat::player
