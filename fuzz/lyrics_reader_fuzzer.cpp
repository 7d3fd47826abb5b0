// libFuzzer target for the lyrics reader: any bytes must give a result, never a crash, and
// what it reads must survive a save and a second read unchanged (the writer's form is a
// fixed point of reading).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lyrics/lyrics_file.h"
#include "lyrics/utf8.h"

namespace {

using namespace syllabeat::lyrics;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "lyrics reader property broken: %s\n", what);
        std::abort();
    }
}

// One scratch file per fuzzing process, rewritten for every input.
const std::string& scratchFile() {
    static const std::string name = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern =
            std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/syllabeat-fuzz-XXXXXX.sbt";
        const int fd = ::mkstemps(pattern.data(), 4);
        require(fd >= 0, "cannot create the scratch file");
        ::close(fd);
        std::atexit([] { ::unlink(scratchFile().c_str()); });
        return pattern;
    }();
    return name;
}

void writeScratch(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(scratchFile().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    require(fd >= 0, "cannot open the scratch file");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, data + done, size - done);
        require(put > 0, "cannot write the scratch file");
        done += static_cast<std::size_t>(put);
    }
    ::close(fd);
}

bool sameRecords(const Sylls& a, const Sylls& b, int n) {
    for (int k = 1; k <= n; ++k) {
        if (!(*a.TextAt(k) == *b.TextAt(k)) || !(*a.TimeAt(k) == *b.TimeAt(k))) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sylls fromFile;
    static Sylls again;
    writeScratch(data, size);
    const Result<ReadOutcome> read = ReadLyricsFile(scratchFile(), ReadMode::Player, fromFile);
    const bool marked = size >= kUtf8Mark.size() && std::memcmp(data, kUtf8Mark.data(), kUtf8Mark.size()) == 0;
    if (!read.ok()) {
        // Only a UTF-8 file may be refused, and only for malformed UTF-8.
        require(marked && read.error().find("is not valid UTF-8") != std::string::npos,
                "a readable file failed to read");
        return 0;
    }
    const ReadOutcome& outcome = *read;
    require((outcome.encoding == FileEncoding::Utf8) == marked, "encoding not the one the mark says");
    require(outcome.records >= 0 && outcome.records <= kMaxRecords, "records out of range");
    require(outcome.recordsInFile >= outcome.records, "fewer records in the file than stored");
    require(outcome.records == std::min<long>(outcome.recordsInFile, kMaxRecords), "first 10000 not stored");
    require(codePointsOf(outcome.header.Tag).size() <= 3, "tag longer than three characters");

    require(
        static_cast<long>(fromFile.JoinTexts(outcome.records).size()) == fromFile.SyllableStart(outcome.records + 1),
        "lyrics text and syllable starts disagree");

    // What was read is saved and read again: the writer's form is a fixed point.
    const LyricsHeader& h = outcome.header;
    const std::string saved = serializeLyrics(h, fromFile, outcome.records, outcome.encoding);
    const ReadOutcome reread = parseLyrics(saved, again);
    require(reread.malformedAt.empty() && reread.encoding == outcome.encoding, "encoding changed by a save");
    require(reread.header == h, "header changed by a save");
    require(reread.records == outcome.records && reread.recordsInFile == outcome.records,
            "record count changed by a save");
    require(reread.cutOff == CutOffField{} && !reread.endedBeforeSongname, "a saved file reads as cut off");
    require(sameRecords(fromFile, again, outcome.records), "records changed by a save");
    return 0;
}
