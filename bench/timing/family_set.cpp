/*
 * Loads a song set: each line of set.tsv names a song, whose name then leads to its .truth and
 * .hits files in the same folder. The audio paths are only composed here, not opened. A failure
 * throws, so the caller never gets a partial list.
 */
#include "family_set.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace syllabeat::bench {
namespace {

std::ifstream opened(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path + " (make the set with scripts/make-timing-songs.py)");
    return in;
}

}  // namespace

std::vector<FamilySong> readFamilySet(const std::string& folder) {
    std::ifstream list = opened(folder + "/set.tsv");
    std::vector<FamilySong> songs;
    std::string line;
    std::getline(list, line);  // the header
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        FamilySong song;
        std::string role;
        // Fields split on whitespace, so a name cannot contain spaces, and a blank line throws
        // too.
        if (!(fields >> song.name >> song.voice >> song.backing >> role >> song.levelDb)) {
            throw std::runtime_error("a line of " + folder + "/set.tsv is not song, voice, backing, role, level");
        }
        song.training = role == "train";
        const std::string base = folder + "/" + song.name;
        song.wavPath = base + ".wav";
        song.mp3Path = base + ".mp3";
        std::ifstream truth = opened(base + ".truth");
        double t = 0.0;
        std::string text;
        // Both vectors grow together, so texts[i] belongs to truthS[i].
        while (truth >> t >> text) {
            song.truthS.push_back(t);
            song.texts.push_back(text);
        }
        // The file must exist even for a song without drum hits, but may be empty.
        std::ifstream hits = opened(base + ".hits");
        while (hits >> t) song.hitsS.push_back(t);
        // family_bench finds hits by binary search, which needs ascending times.
        std::sort(song.hitsS.begin(), song.hitsS.end());
        if (song.truthS.empty()) throw std::runtime_error(base + ".truth holds no syllable");
        songs.push_back(std::move(song));
    }
    return songs;
}

}  // namespace syllabeat::bench
