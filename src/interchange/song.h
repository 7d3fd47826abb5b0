#pragma once
// A song as the interchange formats see it: the lyrics file's header, the audio file it
// belongs to and its syllables in sung order. Texts are UTF-8, as the lyrics core holds them,
// so a Song maps one to one onto a syllable table.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lyrics/lyrics_file.h"
#include "lyrics/result.h"
#include "lyrics/slot_value.h"
#include "lyrics/syllable_table.h"

namespace syllabeat::interchange {

using lyrics::Error;
using lyrics::Result;

struct Syllable {
    std::string text;        // UTF-8; a line that ends after it puts CR LF at its end
    lyrics::SlotValue time;  // milliseconds as a number; a text or empty cell as a table holds it
    bool operator==(const Syllable&) const = default;
};

struct Song {
    lyrics::LyricsHeader header;        // Tag, Songname, CYear, Author, Writer (UTF-8)
    std::string audio;                  // the audio file it belongs to (UTF-8 path), may be empty
    std::string vocals;                 // UltraStar's #VOCALS: the voice, or the mix with it (UTF-8 path)
    std::string instrumental;           // UltraStar's #INSTRUMENTAL: the backing alone (UTF-8 path)
    std::vector<Syllable> syllables;    // in sung order
    std::vector<std::string> warnings;  // UTF-8 sentences: what an import mended or left out
    std::vector<int> parts;             // a duet's parts in its file (1, 2...); empty for one singer
    // Of every part merged: the part each syllable is sung by (0: a line both sing alike);
    // empty for a song of one singer or one part taken.
    std::vector<int> syllableParts;
    // The file's text was 8-bit, not UTF-8, and was read in a code page (ImportOptions::
    // encoding, else Windows-1252): another encoding may read it right.
    bool eightBitText = false;
};

Syllable timedSyllable(std::string text, double timeMs);

// The time in milliseconds: a number, or a text cell that parses as one; nothing for an
// empty cell or a text that does not parse.
std::optional<double> timeMs(const Syllable& syllable);

// The tag a lyrics file for this audio file gets: its last three characters in upper case
// ("" when there is no audio file or they cannot be held by the code page).
std::string tagForAudio(const std::string& audioFileName);

// Writes slots 1..N of the table (N = the syllables, at most 10000) and nothing else, as the
// lyrics reader does; returns N.
int fillTable(const Song& song, lyrics::Sylls& table);

struct SongTable {
    lyrics::LyricsHeader header;
    std::unique_ptr<lyrics::Sylls> table;
    int n = 0;
};
SongTable toTable(const Song& song);

// Slots 1..n of the table as a song.
Song songFromTable(const lyrics::LyricsHeader& header, const lyrics::Sylls& table, int n, std::string audio = {});

// Writes the song as a lyrics file beside the audio file, as the editor's save does
// (atomic; the tag from the audio file's name, or "SBT" when neutral).
lyrics::WriteReport writeSongAsLyricsFile(const Song& song, const std::string& audioFileName, bool neutral);

}  // namespace syllabeat::interchange
