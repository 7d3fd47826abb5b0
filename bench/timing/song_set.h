#pragma once
// A set of benchmark songs made from scratch: syllables spoken by espeak-ng at chosen times over
// a quiet sox backing, some with a beat between the syllables, written as WAV and MP3. The truth
// is where each syllable's sound starts: the end of the silence espeak-ng writes before it.
//
// A singer has one voice: in the monophonic set each syllable is cut, with a short fade, where
// the next one's sound starts. The overlapping set lets each syllable ring on under the next,
// which hides the next one's start and makes a harder test of the onset search.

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
    std::vector<double> truthS;      // where each syllable's sound starts, in order
    std::vector<double> peakTruthS;  // where it first rises above 2 % of its peak, for comparison
    std::vector<std::string> texts;
};

enum class Voicing { Monophonic, Overlapping };

// "mono" or "overlap", the set's name on the command line and its folder's name.
const char* voicingName(Voicing voicing);

// The songs the benchmark scores, or the songs the snap's model is trained on.
enum class SongGroup { Scored, Training };

// Makes the songs in folder, or reuses those a previous run made there.
std::vector<BenchSong> makeSongSet(const std::string& folder, Voicing voicing, SongGroup group = SongGroup::Scored);

}  // namespace syllabeat::bench
