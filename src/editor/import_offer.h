#pragma once
// Lyrics of another karaoke tool lying beside the audio file the editor opens: whether the
// editor has something to offer, and what it shows while offering it. The window asks and
// fills itself; this part decides without a window.

#include <optional>
#include <string>
#include <vector>

#include "interchange/song.h"
#include "lyrics/lyrics_file.h"
#include "ui/message_boxes.h"

namespace syllabeat::editor {

// A lyrics file that gave nothing: no record and no header field. An empty or cut-off file
// is no better than none, so these count as "no lyrics yet".
bool holdsNoLyrics(const lyrics::ReadOutcome& outcome);

// No lyrics file exists for the audio file (in any letter case), or only an empty one;
// asked without reading or creating the file.
bool hasNoLyricsFile(const std::string& audioFileName);

struct UnimportedFile {
    std::string path;     // the file that could not be imported
    std::string message;  // the importer's own sentence (UTF-8)
};

struct ImportOffer {
    std::string path;  // the file whose lyrics are offered
    interchange::Song song;
    // Files tried before it that could not be imported, so the question can say so.
    std::vector<UnimportedFile> passedOver;
};

struct ImportSearch {
    std::optional<ImportOffer> offer;      // the first file beside that imports with syllables
    std::optional<UnimportedFile> failed;  // when there is none: the first refused lyrics file
};

// Tries the files beside the audio file in the interchange library's order (the MIDI file
// itself, then .kar, .mid, .lrc and .txt of the same base name). A failure counts only for a
// file that exists for nothing but lyrics (.kar, .lrc): a MIDI file without lyrics is what
// most MIDI songs are and a .txt is often not UltraStar's, so those are passed over quietly.
ImportSearch searchLyricsBeside(const std::string& audioFileName);

// A duet found beside (its song has more than one part): the song becomes the part chosen
// (a part number or interchange::kAllParts), read again from its file. Nothing when it
// could be read; else why not.
std::optional<UnimportedFile> takePart(ImportOffer& offer, int part);

// The question, naming the audio file and the file found; the import's warnings and the
// files passed over go into its detail.
ui::MessageRequest importQuestion(const std::string& audioFileName, const ImportOffer& offer);

// The message for lyrics beside the audio file that cannot be imported.
ui::MessageRequest importRefused(const std::string& audioFileName, const UnimportedFile& failure);

}  // namespace syllabeat::editor
