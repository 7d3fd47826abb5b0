// show FILE: the header and a numbered table of syllables, for a person.
#include <iomanip>
#include <ostream>

#include "commands.h"
#include "lyrics_tool.h"
#include "read_for_tool.h"
#include "text_display.h"

namespace syllabeat::lyricstool {

namespace {

std::string timeColumn(const lyrics::SlotValue& time) {
    if (time.isEmpty()) {
        return "-";
    }
    if (time.isNumber()) {
        return lyrics::AsText(time);
    }
    return "\"" + displayed(time.text()) + "\"";  // quoted: not a number
}

}  // namespace

int showCommand(const std::string& file, std::ostream& out, std::ostream& err) {
    const std::optional<LoadedLyrics> loaded = loadLyrics(file, err);
    if (!loaded) {
        return kExitUnreadable;
    }
    const lyrics::ReadOutcome& read = loaded->outcome;
    const lyrics::LyricsHeader& header = read.header;
    out << "File:                 " << read.fileName << '\n'
        << "Encoding:             " << lyrics::encodingName(read.encoding) << '\n'
        << "Tag:                  " << displayed(header.Tag) << '\n'
        << "Song:                 " << displayed(header.Songname) << '\n'
        << "Copyright / Year:     " << displayed(header.CYear) << '\n'
        << "Artist:               " << displayed(header.Author) << '\n'
        << "Edited / entered by:  " << displayed(header.Writer) << '\n'
        << "Syllables:            " << read.records;
    if (read.recordsInFile > read.records) {
        out << " (the file holds " << read.recordsInFile << "; only the first " << lyrics::kMaxRecords << " are read)";
    }
    out << '\n';
    if (read.endedBeforeSongname) {
        out << "The file ends before the separator of the song name.\n";
    }
    out << '\n' << "     k    time ms  text\n";
    for (int k = 1; k <= read.records; ++k) {
        out << std::setw(6) << k << ' ' << std::setw(10) << timeColumn(*loaded->table->TimeAt(k)) << "  "
            << displayed(lyrics::AsText(*loaded->table->TextAt(k))) << '\n';
    }
    return kExitOk;
}

}  // namespace syllabeat::lyricstool
