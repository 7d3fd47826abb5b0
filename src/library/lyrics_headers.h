#pragma once
// What the scan reads of a lyrics file: its title, its artist and the audio file it names,
// from the header only where the format puts one first (the program's lyrics file,
// UltraStar, LRC); karaoke MIDI and JSON are read whole by the importer. No audio is read.

#include <cstddef>
#include <string>

#include "lyrics/result.h"

namespace syllabeat::library {

enum class LyricsKind { Sbt, Midi, UltraStar, Lrc, Json };

struct LyricsInfo {
    std::string title;   // "" when the file names none
    std::string artist;  // "" when the file names none
    // The audio file the lyrics name, as a path (relative names taken from the file's
    // folder); "" when they name none. A MIDI file is its own audio.
    std::string audio;
    // False for a file of a lyrics type that holds no song: a .txt that is no UltraStar
    // file, a MIDI file without words. Such files are passed over, as the player does.
    bool isSong = true;
};

// Reads what the scan needs of the file. A damaged or unreadable file gives a sentence
// saying what is wrong with it.
lyrics::Result<LyricsInfo> readLyricsInfo(const std::string& path, LyricsKind kind);

// The first bytes of a file, at most `limit` (for the header readers and their tests).
lyrics::Result<std::string> readPrefix(const std::string& path, std::size_t limit);

}  // namespace syllabeat::library
