// Export then import gives the same syllables and times, within what each format resolves:
// LRC 10 ms, UltraStar 1 ms through its BPM, JSON exactly; ASS is read back from its text.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>

#include "lyrics/code_page.h"
#include "test_support.h"

namespace syllabeat::interchange {
namespace {

// A song read in one format, written in a second and read again in that second one. The tolerance
// belongs to the format passed through, not to the one the fixture is in.
struct RoundTripCase {
    std::string fixture;
    Format from;
    Format through;
    double toleranceMs;
};

// Prints both the fixture and the format, since some fixtures appear in more than one row.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.fixture << " through " << formatName(c.through); }

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Compares the second import with the first, not with fixed values, so an error that both imports
// share goes unseen here; the expected values in the import tests catch that.
TEST_P(RoundTrip, GivesTheSameSyllables) {
    const RoundTripCase& c = GetParam();
    const Result<Song> imported = importText(testing::fixtureBytes(c.fixture), c.from);
    ASSERT_TRUE(imported.ok()) << imported.error();
    const Result<std::string> exported = exportText(*imported, c.through);
    ASSERT_TRUE(exported.ok()) << exported.error();
    const Result<Song> back = importText(exported.value(), c.through);
    ASSERT_TRUE(back.ok()) << back.error() << "\n" << exported.value();
    // Whatever the exporter writes must be read back without complaint. Warnings of the first
    // import are not checked, as they concern the fixture.
    EXPECT_TRUE(back->warnings.empty()) << ::testing::PrintToString(back->warnings);
    testing::expectSyllables(back->syllables, imported->syllables, c.toleranceMs);
    EXPECT_EQ(back->header.Songname, imported->header.Songname);
    EXPECT_EQ(back->header.Author, imported->header.Author);
}

// A row fits only if the format passed through can hold the song. Line-timed LRC is paired with
// fixtures whose syllables are whole lines, and UltraStar with songs that have no empty lines.
// Songs that lose something on the way have tests of their own below, with the loss written into
// the expected values.
const RoundTripCase kRoundTrips[] = {
    {"lrc_offset_tag.lrc", Format::Lrc, Format::Lrc, 10},
    {"lrc_repeated_line_tags.lrc", Format::Lrc, Format::Lrc, 10},
    {"lrc_blank_line_paragraph.lrc", Format::Lrc, Format::Lrc, 10},
    {"lrc_line_without_word_tags.lrc", Format::EnhancedLrc, Format::EnhancedLrc, 10},
    {"kar_type0_slash_backslash.kar", Format::Midi, Format::EnhancedLrc, 10},
    {"midi_tempo_change_mid_song.mid", Format::Midi, Format::EnhancedLrc, 10},
    {"ultrastar_gap_and_line_break.txt", Format::UltraStar, Format::UltraStar, 1},
    {"ultrastar_decimal_comma_bpm.txt", Format::UltraStar, Format::UltraStar, 1},
    {"midi_tempo_change_mid_song.mid", Format::Midi, Format::UltraStar, 1},
    {"demo_like_song.sbt", Format::Sbt, Format::EnhancedLrc, 10},
    {"demo_like_song.sbt", Format::Sbt, Format::Json, 0},
    {"json_tool_shape.json", Format::Json, Format::Json, 0},
};

// The format is part of the test name because the fixture is not unique: the demo-like song goes
// through both Enhanced LRC and JSON, and equal names would be rejected.
INSTANTIATE_TEST_SUITE_P(Fixtures, RoundTrip, ::testing::ValuesIn(kRoundTrips), [](const auto& testInfo) {
    return testing::caseName(testInfo.param.fixture) + "Through" +
           testing::caseName(std::string(formatName(testInfo.param.through)));
});

Song demoLikeSong() {
    Result<Song> song = importText(testing::fixtureBytes("demo_like_song.sbt"), Format::Sbt);
    // ASSERT_TRUE returns without a value, so it cannot be used in a function that returns a song.
    EXPECT_TRUE(song.ok());
    return std::move(song).value();
}

// The syllables of each line joined, timed at the line's first syllable; paragraphs kept.
std::vector<Syllable> linesOf(const Song& song) {
    // Builds what a line-timed format can keep. "Twin", "kle ", "twin", "kle ", "lit", "tle ",
    // "star,\r\n" become the one entry "Twinkle twinkle little star,\r\n" at 2400, the time of
    // "Twin"; the other six times are dropped.
    std::vector<Syllable> lines;
    bool open = false;
    for (const Syllable& s : song.syllables) {
        // Also true for the first syllable, so there is an entry to append to by the time back()
        // is called.
        if (!open) {
            lines.push_back(Syllable{"", s.time});
        }
        lines.back().text += s.text;
        // A text ending in "\r\n\r\n" also passes this test, so a paragraph closes its line once
        // and keeps both breaks.
        open = !s.text.ends_with("\r\n");
    }
    return lines;
}

TEST(DemoLikeSong, ToLineTimedLrcAndBackGivesItsLines) {
    const Song song = demoLikeSong();
    const Result<std::string> lrc = exportText(song, Format::Lrc);
    ASSERT_TRUE(lrc.ok()) << lrc.error();
    const Result<Song> back = importText(lrc.value(), Format::Lrc);
    ASSERT_TRUE(back.ok()) << back.error();
    testing::expectSyllables(back->syllables, linesOf(song), 10);
    // A fixed number beside the computed list: 21 syllables make 3 lines. It would show a mistake
    // in linesOf that the comparison alone might hide.
    EXPECT_EQ(back->syllables.size(), 3u);
    EXPECT_EQ(back->header.Writer, "Syllabeat");
}

TEST(DemoLikeSong, ToUltraStarAndBackLosesOnlyTheParagraph) {
    const Song song = demoLikeSong();
    const Result<std::string> txt = exportText(song, Format::UltraStar);
    ASSERT_TRUE(txt.ok()) << txt.error();
    const Result<Song> back = importText(txt.value(), Format::UltraStar);
    ASSERT_TRUE(back.ok()) << back.error();
    std::vector<Syllable> expected = song.syllables;
    // Index 13 is "are!\r\n\r\n", the only syllable of this song that ends a paragraph. A change
    // to the fixture's syllables moves this index.
    expected[13].text = "are!\r\n";  // UltraStar has no empty lines
    testing::expectSyllables(back->syllables, expected, 1);
    EXPECT_EQ(back->header.CYear, "1806");
    EXPECT_EQ(back->header.Writer, "Syllabeat");
}

// Reads an exported ASS file back: per Dialogue line its start, then each {\kNN} piece.
std::vector<Syllable> readAssKaraoke(const std::string& ass) {
    std::vector<Syllable> out;
    // The whole line must match, so headers and styles are passed over. The end time is skipped up
    // to its comma, and the text is the last field, so commas in it, as in "star,", stay part of
    // it.
    const std::regex dialogue(R"(Dialogue: 0,(\d+):(\d\d):(\d\d)\.(\d\d),[^,]*,Default,,0,0,0,,(.*))");
    const std::regex piece(R"(\{\\k(\d+)\}([^{]*))");
    std::size_t start = 0;
    while (start < ass.size()) {
        // Without a final newline this is npos. The length below is then larger than what remains,
        // which substr cuts to the end of the string, and the loop stops after that line.
        const std::size_t end = ass.find('\n', start);
        const std::string line = ass.substr(start, end - start);
        start = end == std::string::npos ? ass.size() : end + 1;
        std::smatch m;
        if (!std::regex_match(line, m, dialogue)) {
            continue;
        }
        // Counted in hundredths of a second, the unit of both the start time and the \k lengths:
        // 0:00:02.40 gives 2 * 100 + 40 = 240.
        long long cs = ((std::stoll(m[1]) * 60 + std::stoll(m[2])) * 60 + std::stoll(m[3])) * 100 + std::stoll(m[4]);
        // Copied into a named string because the regex iterator and its matches point into the
        // text and need it to outlive the loop.
        const std::string text = m[5];
        for (auto it = std::sregex_iterator(text.begin(), text.end(), piece); it != std::sregex_iterator(); ++it) {
            // The ASS text is UTF-8 and the song's syllables are in the code page, so the piece is
            // converted before it is compared. Hundredths times 10 give milliseconds.
            out.push_back(timedSyllable(lyrics::fromUtf8((*it)[2].str()).value(), double(cs * 10)));
            // The length is added after the piece is stored, since it tells when the next one
            // starts: a piece at 240 with a length of 60 puts its successor at 300, which is 3000
            // ms.
            cs += std::stoll((*it)[1]);
        }
        out.back().text += "\r\n";
    }
    return out;
}

TEST(DemoLikeSong, ToAssGivesOneDialogueLinePerLyricsLineWithItsTimes) {
    const Song song = demoLikeSong();
    const Result<std::string> ass = exportText(song, Format::Ass);
    ASSERT_TRUE(ass.ok()) << ass.error();
    EXPECT_NE(ass->find("[Script Info]\n"), std::string::npos);
    EXPECT_NE(ass->find("\n[V4+ Styles]\nFormat: Name, Fontname,"), std::string::npos);
    EXPECT_NE(ass->find("\n[Events]\nFormat: Layer, Start, End, Style,"), std::string::npos);
    EXPECT_NE(ass->find("Title: Little Star\n"), std::string::npos);
    std::vector<Syllable> expected = song.syllables;
    expected[13].text = "are!\r\n";  // a Dialogue line per lyrics line; empty lines show nothing
    testing::expectSyllables(readAssKaraoke(ass.value()), expected, 10);
}

TEST(DemoLikeSong, ToEnhancedLrcAndBackKeepsEverySyllable) {
    const Song song = demoLikeSong();
    const Result<std::string> elrc = exportText(song, Format::EnhancedLrc);
    ASSERT_TRUE(elrc.ok()) << elrc.error();
    const Result<Song> back = importText(elrc.value(), Format::EnhancedLrc);
    ASSERT_TRUE(back.ok()) << back.error();
    // Compared with the song unchanged: the paragraph after "are!" survives here, unlike in
    // UltraStar.
    testing::expectSyllables(back->syllables, song.syllables, 10);
}

// The bundled demo: every format there and back. The repository holds it, so a checkout
// without it is broken and the test fails.
TEST(BundledDemo, GoesToEveryFormatAndBack) {
    const std::string path = std::string(SYLLABEAT_SOURCE_DIR) + "/assets/demo/demo.sbt";
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "the bundled demo is missing: " << path;
    const Result<Song> demo = importFile(path);
    ASSERT_TRUE(demo.ok()) << demo.error();
    // The code below calls back() on the expected list, which needs at least one syllable.
    ASSERT_FALSE(demo->syllables.empty());
    // These three keep every syllable, so they can be compared one by one. Line-timed LRC would
    // merge syllables and ASS cannot be imported, so those two are only exported, after the loop.
    for (const auto& [format, tolerance] :
         {std::pair{Format::EnhancedLrc, 10.0}, std::pair{Format::UltraStar, 1.0}, std::pair{Format::Json, 0.0}}) {
        SCOPED_TRACE(std::string(formatName(format)));
        const Result<std::string> text = exportText(*demo, format);
        ASSERT_TRUE(text.ok()) << text.error();
        const Result<Song> back = importText(text.value(), format);
        ASSERT_TRUE(back.ok()) << back.error();
        std::vector<Syllable> expected = demo->syllables;
        if (format != Format::Json && !expected.back().text.ends_with("\r\n")) {
            expected.back().text += "\r\n";  // an imported song's last line ends like the others
        }
        if (format == Format::UltraStar) {
            for (Syllable& s : expected) {
                // A loop, because several empty lines may follow one another: each pass removes
                // one break until a single one is left.
                while (s.text.ends_with("\r\n\r\n")) {
                    s.text.erase(s.text.size() - 2);
                }
            }
        }
        testing::expectSyllables(back->syllables, expected, tolerance);
    }
    EXPECT_TRUE(exportText(*demo, Format::Lrc).ok());
    EXPECT_TRUE(exportText(*demo, Format::Ass).ok());
}

// Times at arbitrary milliseconds: the BPM chosen holds every one within 1 ms.
TEST(UltraStarBpm, HoldsArbitraryTimesWithinOneMillisecond) {
    Song song;
    // A fixed seed gives the same times in every run, so a failure can be repeated.
    std::uint32_t state = 7;
    double t = 1234;
    for (int i = 0; i < 300; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on. The
        // lowest bits of such a sequence repeat soonest, so the next line shifts eight of them
        // away. Steps run from 0 to 899 ms: times never go back, but two may be equal.
        state = state * 1664525u + 1013904223u;
        t += double((state >> 8) % 900);
        song.syllables.push_back(timedSyllable(i % 7 == 6 ? "x\r\n" : "x", t));
    }
    const Result<std::string> txt = exportText(song, Format::UltraStar);
    ASSERT_TRUE(txt.ok()) << txt.error();
    const Result<Song> back = importText(txt.value(), Format::UltraStar);
    ASSERT_TRUE(back.ok()) << back.error();
    // Every seventh syllable ends a line, and the last index, 299, leaves 5 when divided by 7, so
    // the song ends in an open line. The import closes it, and the expected text must do the same.
    song.syllables.back().text += "\r\n";
    testing::expectSyllables(back->syllables, song.syllables, 1);
}

// The beat length in milliseconds is 15000 / BPM, so a coarser beat means a smaller BPM: 300 gives
// 50 ms, 2500 gives 6, 5000 gives 3 and 7500 gives 2.
TEST(UltraStarBpm, IsTheCoarsestThatFits) {
    struct Case {
        std::vector<double> times;
        const char* bpm;
    };
    const Case cases[] = {
        {{800, 950, 1100, 1500, 1600}, "#BPM:300\n"},  // 50 ms beats
        {{0, 1001, 2003}, "#BPM:2500\n"},              // 6 ms beats: 1002 and 2004
        {{1, 3, 7, 13}, "#BPM:5000\n"},                // 3 ms beats
        {{0, 1, 2, 3}, "#BPM:5000\n"},                 // 3 ms beats hold any whole milliseconds
        {{0, 0.5, 1.5}, "#BPM:7500\n"},                // 2 ms beats: 0, 0 and 2
    };
    for (const Case& c : cases) {
        Song song;
        for (const double t : c.times) {
            song.syllables.push_back(timedSyllable("a ", t));
        }
        const Result<std::string> txt = exportText(song, Format::UltraStar);
        ASSERT_TRUE(txt.ok()) << txt.error();
        // The newline in the searched text matters: without it "#BPM:300" would also be found in
        // "#BPM:3000".
        EXPECT_NE(txt->find(c.bpm), std::string::npos) << txt.value();
    }
}

}  // namespace
}  // namespace syllabeat::interchange
