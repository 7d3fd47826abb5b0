#pragma once
// The words after "convert": IN OUT and the options that force formats or name the audio file.

#include <optional>
#include <string>
#include <vector>

#include "interchange/format.h"
#include "interchange/interchange.h"
#include "lyrics/result.h"

namespace syllabeat::lyricstool {

struct ConvertArguments {
    std::string in;
    std::string out;
    interchange::Format from = interchange::Format::Unknown;  // Unknown: by IN's extension
    interchange::Format to = interchange::Format::Unknown;    // Unknown: by OUT's extension
    std::optional<std::string> audio;                         // --audio AUDIO
    interchange::ImportOptions import;                        // --part N or all, --encoding NAME
    bool fitCodePage = false;  // --fit-code-page: fold into Windows-1252 where that makes a .sbt fit
};

// Whether convert can make OUT in this format. The lyrics file is written by the lyrics
// writer, not exported as text, so it counts although interchange::canExport says no.
bool canWrite(interchange::Format format);

// Options may stand before, between or after IN and OUT, as "--to elrc" or "--to=elrc";
// after "--" every word is a file name.
// Fails, with the sentence to show, on an unknown option or format name, a missing value, a
// format that cannot be read (--from) or written (--to), a --part that is not 1 to 9 or
// "all", an --encoding that iconv does not know, or not exactly two file names.
lyrics::Result<ConvertArguments> parseConvertArguments(const std::vector<std::string>& words);

// The format names --from and --to take, for messages and help.
constexpr const char* kImportNames = "sbt, lrc, elrc, ultrastar, midi, json";
constexpr const char* kExportNames = "sbt, lrc, elrc, ultrastar, ass, json";

}  // namespace syllabeat::lyricstool
