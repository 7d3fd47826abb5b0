// check FILE: the problems a user should fix, one a line.
#include <ostream>
#include <vector>

#include "commands.h"
#include "lyrics_tool.h"
#include "read_for_tool.h"
#include "text_display.h"

namespace syllabeat::lyricstool {

namespace {

using lyrics::CutOffField;

// Gives an empty string when nothing was cut off, which the caller takes as no finding. The switch
// has no default; the last return covers a value outside the enumerators.
std::string cutOffFinding(const CutOffField& cut) {
    using Kind = CutOffField::Kind;
    const std::string record = std::to_string(cut.record);
    switch (cut.kind) {
    case Kind::None: return {};
    case Kind::Songname: return "the file ends before the separator of the song name (tag and Songname)";
    case Kind::CYear: return "the header is cut off: the file ends before the separator of CYear";
    case Kind::Author: return "the header is cut off: the file ends before the separator of Author";
    case Kind::Writer: return "the header is cut off: the file ends before the separator of Writer";
    case Kind::RecordText: return "record " + record + " is cut off: the file ends inside its text";
    case Kind::RecordTime: return "record " + record + " is cut off: the file ends before the separator of its time";
    }
    return {};
}

// k must be an existing slot, as the cell is dereferenced. The text passes through displayed()
// before it is quoted.
std::string syllable(int k, const lyrics::Sylls& table) {
    return "syllable " + std::to_string(k) + " (\"" + displayed(lyrics::AsText(*table.TextAt(k))) + "\")";
}

}  // namespace

int checkCommand(const std::string& file, std::ostream& out, std::ostream& err) {
    const std::optional<LoadedLyrics> loaded = loadLyrics(file, err);
    if (!loaded) {
        return kExitUnreadable;
    }
    const lyrics::ReadOutcome& read = loaded->outcome;
    const lyrics::Sylls& table = *loaded->table;
    std::vector<std::string> findings;

    if (std::string cut = cutOffFinding(read.cutOff); !cut.empty()) {
        findings.push_back(std::move(cut));
    }
    int lastTimed = 0;  // the latest syllable with a number for its time
    for (int k = 1; k <= read.records; ++k) {
        const lyrics::SlotValue& time = *table.TimeAt(k);
        if (time.isEmpty()) {
            findings.push_back(syllable(k, table) + ": no time");
        } else if (time.isText()) {
            findings.push_back(syllable(k, table) + ": the time \"" + displayed(time.text()) + "\" is not a number");
        } else {
            if (lastTimed > 0 && time.number() < table.TimeAt(lastTimed)->number()) {
                findings.push_back(syllable(k, table) + ": the time " + lyrics::AsText(time) +
                                   " ms goes back before syllable " + std::to_string(lastTimed) + " (" +
                                   lyrics::AsText(*table.TimeAt(lastTimed)) + " ms)");
            }
            lastTimed = k;
        }
    }
    if (read.recordsInFile > lyrics::kMaxRecords) {
        findings.push_back("the file holds " + std::to_string(read.recordsInFile) + " records; only the first " +
                           std::to_string(lyrics::kMaxRecords) + " are read, the rest are dropped");
    }

    // Not a problem, but what a user needs to know about a file other programs may read.
    out << read.fileName << ": Encoding: " << lyrics::encodingName(read.encoding) << '\n';
    for (const std::string& finding : findings) {
        out << read.fileName << ": " << finding << '\n';
    }
    if (findings.empty()) {
        out << read.fileName << ": no problems found\n";
        return kExitOk;
    }
    out << read.fileName << ": " << findings.size() << (findings.size() == 1 ? " problem\n" : " problems\n");
    return kExitFindings;
}

}  // namespace syllabeat::lyricstool
