#pragma once
// Importing songs from other karaoke tools' files and exporting them to those files.
//
// Imports read UTF-8 (with or without a byte-order mark), UTF-16 with a byte-order mark,
// the encoding an UltraStar file names, or 8-bit text in a code page (Windows-1252 unless
// ImportOptions::encoding names another), and keep every character as it is, in any script:
// the core's texts are UTF-8, and a lyrics file that cannot be Windows-1252 is written as
// UTF-8. fitCodePage folds compatibility forms (a full-width "！" into "!") when the user
// wants a Windows-1252 file. Garbled parts that can be left out are left out and reported in
// Song::warnings. Exports are UTF-8.

#include <optional>
#include <string>
#include <string_view>

#include "interchange/format.h"
#include "interchange/song.h"

namespace syllabeat::interchange {

// At most this many bytes are read from a file to import.
constexpr std::size_t kMaxImportBytes = 64u << 20;

// A duet's parts merged, in time order.
constexpr int kAllParts = 0;

struct ImportOptions {
    // Which singer's part of a duet (UltraStar's P1, P2) to import: 1, 2... or kAllParts.
    // Unset: the first part, with a warning that the others were left out. A part the file
    // does not have refuses the import; a song for one singer has part 1 only.
    std::optional<int> part;
    // The encoding (an iconv name, from encodingName) of 8-bit text that is not UTF-8: a
    // karaoke MIDI's text events, an LRC or UltraStar file without a byte-order mark. Unset:
    // Windows-1252. It wins over the encoding an UltraStar file names, which is often wrong
    // when the text is not what it says; UTF-8 text and a byte-order mark win over it.
    std::optional<std::string> encoding = std::nullopt;
};

// The name iconv knows an encoding by, from the ways people and files write it ("Shift_JIS",
// "windows-1251", "cp949", "GB18030", "big5"); nothing when iconv knows no such encoding.
std::optional<std::string> encodingName(std::string_view given);

// A song from the bytes of a file in the given format. More than 10000 syllables: the first
// 10000 are kept and a warning says so. The audio reference is kept as the file writes it.
Result<Song> importText(std::string_view bytes, Format format, const ImportOptions& options = {});

// Reads the file (with the case matching of the lyrics core) and imports it; Unknown takes
// the format from the extension. A relative audio reference (UltraStar's #MP3) is taken
// relative to the file's folder; a MIDI file is its own audio file; a lyrics file names its
// audio file by its tag (the existing file of that name without regard to case).
Result<Song> importFile(const std::string& path, Format format = Format::Unknown, const ImportOptions& options = {});

// The song as a file of the given format (UTF-8). The timed formats need every syllable
// timed, at 0 ms or later, and times that never go backwards; the message names the first
// syllable that is not.
Result<std::string> exportText(const Song& song, Format format);

}  // namespace syllabeat::interchange
