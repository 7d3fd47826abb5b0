#pragma once
// A song for snap to read: a mono WAV of silence with tone bursts at known times, and a
// lyrics file beside it.

#include <string>
#include <utility>
#include <vector>

namespace syllabeat::lyricstool::testing {

constexpr int kSnapSongRate = 44100;

// Writes `path` as 16-bit mono WAV of lengthS seconds with a 660 Hz burst starting at each
// of burstsS (0.15 s, a sharp rise and a falling tail). noise: bursts of noise instead, as drum
// hits; padAmplitude: a held 220 Hz tone under everything, as a backing.
void writeBurstWav(const std::string& path, double lengthS, const std::vector<double>& burstsS, bool noise = false,
                   float padAmplitude = 0.0f);

// The bytes of a lyrics file with this tag, the song name "Snap test", the other header
// fields filled, and one record per (text, time field) pair; "" for a time writes no time.
std::string lyricsBytes(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& records);

}  // namespace syllabeat::lyricstool::testing
