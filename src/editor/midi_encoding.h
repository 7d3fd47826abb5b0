#pragma once
// The code pages the editor offers for a karaoke MIDI whose text is not UTF-8: old files are
// 8-bit, in the code page of the country they were made in, and nothing in the file says
// which. Windows-1252 first: most such files are Western.

#include <string>
#include <vector>

#include "interchange/interchange.h"
#include "interchange/song.h"

namespace syllabeat::editor {

struct MidiEncoding {
    const char* label;      // what the choice shows
    const char* iconvName;  // what the import is given
};

const std::vector<MidiEncoding>& midiEncodings();

// A karaoke MIDI file that was read as 8-bit text: the user may want another code page.
bool asksForEncoding(const std::string& path, const interchange::Song& song);

// The import options for choice `index` of midiEncodings(), the duet part kept.
interchange::ImportOptions withEncoding(interchange::ImportOptions options, int index);

// The file read with choice `index` (Windows-1252 for 0).
lyrics::Result<interchange::Song> readInEncoding(const std::string& path, const interchange::ImportOptions& options,
                                                 int index);

// The song's first line of lyrics (its syllables up to the first line end), or the reason it
// could not be read, for the user to judge a choice by.
std::string firstLine(const lyrics::Result<interchange::Song>& read);

}  // namespace syllabeat::editor
