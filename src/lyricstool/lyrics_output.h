#pragma once
// Converting to the program's own lyrics file: which file is written and what the lyrics
// writer is given so that it writes that file with the right tag.

#include <optional>
#include <string>

#include "interchange/song.h"
#include "lyrics/result.h"

namespace syllabeat::lyricstool {

// The lyrics file a conversion writes (before the writer's case matching). With an audio
// file it is the one the player looks for beside it, LyricsFileName(audio), and OUT must name
// it (the case of ASCII letters aside); without one it is OUT, which must end in "sbt".
// Fails with the sentence to show.
lyrics::Result<std::string> lyricsFileForOutput(const std::string& out, const std::optional<std::string>& audio);

struct WriterInput {
    std::string audioFileName;  // the writer names the file and takes the tag from it
    bool neutral = false;
};

// With an audio file, that file. Otherwise the input's tag decides: the neutral tag "SBT"
// stays neutral; else the last three characters of the input's audio reference (a karaoke
// MIDI is its own audio file, UltraStar names one with #MP3), else the input's own tag; an
// input with neither (LRC) gets the neutral tag, which stands for the .mp3 of the same name.
WriterInput writerInputFor(const std::string& lyricsFile, const std::optional<std::string>& audio,
                           const interchange::Song& song);

}  // namespace syllabeat::lyricstool
