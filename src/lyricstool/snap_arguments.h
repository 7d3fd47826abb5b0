#pragma once
// The words after "snap": the lyrics file and the options that name the audio file, the
// window around each time and the lag of the presses.

#include <optional>
#include <string>
#include <vector>

#include "lyrics/result.h"

namespace syllabeat::lyricstool {

// People press 100-250 ms late; a second either way is far past any lag or window that
// still means "the sound this syllable starts on".
constexpr int kMaxSnapMs = 1000;
constexpr int kDefaultSnapWindowMs = 120;

struct SnapArguments {
    std::string lyricsFile;
    std::optional<std::string> audio;  // --audio FILE; nothing: the file the lyrics file's tag names
    int windowMs = kDefaultSnapWindowMs;
    int lagMs = 0;
    bool dryRun = false;
};

// Options may stand before or after the file, as "--window 80" or "--window=80"; after "--"
// every word is a file name. Fails, with the sentence to show, on an unknown option, a
// missing value, a window that is not a whole number from 1 to 1000, a lag that is not one
// from 0 to 1000, or not exactly one file name.
lyrics::Result<SnapArguments> parseSnapArguments(const std::vector<std::string>& words);

}  // namespace syllabeat::lyricstool
