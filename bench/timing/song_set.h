#pragma once
// A set of benchmark songs made from scratch: syllables spoken by espeak-ng at chosen times over
// a quiet sox backing, some with a beat between the syllables, written as WAV and MP3. The truth
// is where each syllable's sound starts.

#include <string>
#include <vector>

namespace syllabeat::bench {

inline constexpr int kSongRate = 44100;

struct BenchSong {
    std::string name;
    std::string wavPath;
    std::string mp3Path;
    bool beat = false;
    double lengthS = 0.0;
    std::vector<double> truthS;  // where each syllable's sound starts, in order
    std::vector<std::string> texts;
};

// Makes the songs in folder, or reuses those a previous run made there.
std::vector<BenchSong> makeSongSet(const std::string& folder);

}  // namespace syllabeat::bench
