#pragma once
// The lyrics of another tool that lie beside an audio file: what the editor offers to import
// when it opens an audio file that has no lyrics file yet.

#include <optional>
#include <string>
#include <vector>

#include "interchange/song.h"

namespace syllabeat::interchange {

// Existing files, in the order they are tried: the audio file itself when it is a MIDI file,
// then the audio file's name with .kar, .mid, .lrc and .txt in place of its extension (each
// found without regard to case).
std::vector<std::string> importCandidates(const std::string& audioFileName);

struct FoundLyrics {
    std::string path;  // the file imported
    Song song;         // its warnings included
};

// The first candidate that imports with at least one syllable; nothing when none does (a
// MIDI file without lyrics or a .txt that is not UltraStar is passed over, not an error).
std::optional<FoundLyrics> findLyricsBeside(const std::string& audioFileName);

}  // namespace syllabeat::interchange
