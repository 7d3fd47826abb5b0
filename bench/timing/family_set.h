#pragma once
// The songs scripts/make-timing-songs.py makes: each a voice engine over a kind of backing (its
// family), for training the snap's model or for scoring it, with where each syllable's sound
// starts and where each drum hit starts.

#include <string>
#include <vector>

namespace syllabeat::bench {

struct FamilySong {
    std::string name;
    std::string voice;    // espeak, festival, sung
    std::string backing;  // alone, chords, gmdrums, kit
    bool training = false;
    int levelDb = 0;  // the voice against the backing
    std::string wavPath;
    std::string mp3Path;
    std::vector<double> truthS;  // where each syllable's sound starts, in order
    std::vector<std::string> texts;
    std::vector<double> hitsS;  // where each drum hit starts, in order

    std::string family() const { return voice + "+" + backing; }
};

// The songs listed in folder/set.tsv; throws std::runtime_error naming what is missing.
std::vector<FamilySong> readFamilySet(const std::string& folder);

}  // namespace syllabeat::bench
