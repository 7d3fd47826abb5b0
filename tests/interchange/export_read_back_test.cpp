// Every export read back: by ffmpeg, an independent reader of LRC and ASS, with the same line
// starts and texts; and by our own importers, with the times each export wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>

#include "lyrics/code_page.h"
#include "test_support.h"

namespace syllabeat::interchange {
namespace {

struct Cue {
    double startMs;
    std::string text;  // without markup
};

// ffmpeg's reading of the file, as SubRip cues. ffmpeg is a test package (scripts/deps.sh test).
std::vector<Cue> ffmpegCues(const std::string& path) {
    const std::string command = "ffmpeg -nostdin -v error -i '" + path + "' -f srt - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) return {};
    std::string output;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "ffmpeg could not read " << path << " (is it installed? scripts/deps.sh test):\n" << output;
    static const std::regex kCue(R"((\d+):(\d\d):(\d\d),(\d\d\d) --> [^\n]*\n([^\n]*)\n)");
    static const std::regex kMarkup(R"(<[^>]*>)");
    std::vector<Cue> cues;
    for (std::sregex_iterator it(output.begin(), output.end(), kCue), end; it != end; ++it) {
        const std::smatch& m = *it;
        const double ms = ((std::stod(m[1]) * 60 + std::stod(m[2])) * 60 + std::stod(m[3])) * 1000 + std::stod(m[4]);
        cues.push_back(Cue{ms, std::regex_replace(m[5].str(), kMarkup, "")});
    }
    return cues;
}

// Three lines at times that are not whole centiseconds, a held note, a paragraph break and
// letters beyond ASCII.
Song songToExport() {
    Song song;
    song.header = {"MP3", "Caf\xC3\xA9 Song", "2005", "Band", "Me"};
    song.syllables = {
        timedSyllable("Lo", 1003),           timedSyllable("~", 1347),     timedSyllable("ve ", 1688),
        timedSyllable("you\r\n", 2105),      timedSyllable("Caf", 4446),   timedSyllable("\xC3\xA9 ", 4991),
        timedSyllable("noir\r\n\r\n", 5504), timedSyllable("Last ", 9996), timedSyllable("line\r\n", 10494)};
    return song;
}

struct LineStart {
    double timeMs;
    std::string text;  // UTF-8, as a reader shows it
};
const std::vector<LineStart> kLines = {{1003, "Love you"}, {4446, "Caf\xC3\xA9 noir"}, {9996, "Last line"}};

TEST(ExportReadBack, FfmpegReadsTheLrcAndAssExportsWithTheSameLines) {
    const lyrics::testing::TempDir dir;
    for (const auto& [format, name] :
         {std::pair{Format::Lrc, "song.lrc"}, std::pair{Format::EnhancedLrc, "song.elrc.lrc"},
          std::pair{Format::Ass, "song.ass"}}) {
        SCOPED_TRACE(name);
        const Result<std::string> text = exportText(songToExport(), format);
        ASSERT_TRUE(text.ok()) << text.error();
        testing::writeBytes(dir.file(name), text.value());
        const std::vector<Cue> cues = ffmpegCues(dir.file(name));
        ASSERT_EQ(cues.size(), kLines.size()) << text.value();
        for (std::size_t i = 0; i < cues.size(); ++i) {
            EXPECT_NEAR(cues[i].startMs, kLines[i].timeMs, 10) << "line " << i + 1;
            EXPECT_EQ(cues[i].text, kLines[i].text) << "line " << i + 1;
        }
    }
}

// The times an export writes: LRC in hundredths of a second, UltraStar on its beat grid
// (within 1 ms), JSON as they are.
double writtenTime(double ms, Format format) {
    return format == Format::Lrc || format == Format::EnhancedLrc ? std::round(ms / 10.0) * 10.0 : ms;
}

TEST(ExportReadBack, OurImportersReadEachExportWithinAMillisecond) {
    Song song = songToExport();
    song.syllables.erase(song.syllables.begin() + 1);  // the held note is joined to "Lo" in LRC
    for (const Format format : {Format::EnhancedLrc, Format::UltraStar, Format::Json}) {
        SCOPED_TRACE(std::string(formatName(format)));
        const Result<std::string> text = exportText(song, format);
        ASSERT_TRUE(text.ok()) << text.error();
        const Result<Song> back = importText(text.value(), format);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_TRUE(back->warnings.empty()) << ::testing::PrintToString(back->warnings);
        std::vector<Syllable> expected;
        for (const Syllable& s : song.syllables) {
            Syllable e = timedSyllable(s.text, writtenTime(s.time.number(), format));
            if (format == Format::UltraStar && e.text.ends_with("\r\n\r\n")) e.text.resize(e.text.size() - 2);
            expected.push_back(e);
        }
        testing::expectSyllables(back->syllables, expected, 1.0);
        EXPECT_EQ(back->header.Songname, song.header.Songname);
    }
    const Result<std::string> lrc = exportText(song, Format::Lrc);
    ASSERT_TRUE(lrc.ok());
    const Result<Song> lines = importText(lrc.value(), Format::Lrc);
    ASSERT_TRUE(lines.ok()) << lines.error();
    ASSERT_EQ(lines->syllables.size(), kLines.size());
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        EXPECT_NEAR(lines->syllables[i].time.number(), writtenTime(kLines[i].timeMs, Format::Lrc), 1.0);
        EXPECT_TRUE(lines->syllables[i].text.starts_with(kLines[i].text));
    }
}

}  // namespace
}  // namespace syllabeat::interchange
