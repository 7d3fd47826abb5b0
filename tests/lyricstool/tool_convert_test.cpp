// convert: the demo-like song to every format the tool writes and back to a lyrics file, and
// the options that force a format or name the audio file.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "interchange/interchange.h"
#include "test_files.h"
#include "test_support.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using interchange::Format;
using interchange::Syllable;
using interchange::testing::expectSyllables;
using interchange::testing::fixturePath;
using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;
using testing::runTool;

// What a format keeps of the song when it comes back.
enum class Keeps {
    Everything,    // every syllable and time
    Lines,         // one syllable per line, at the line's first time (line-timed LRC)
    NoEmptyLines,  // every syllable; an empty line after one is lost (UltraStar)
};

struct FormatCase {
    const char* name;
    const char* out;  // the converted file's name
    std::vector<std::string> options;
    Format format;  // what the library exports for it
    Keeps keeps;
    double toleranceMs;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

std::vector<Syllable> kept(const std::vector<Syllable>& song, Keeps keeps) {
    std::vector<Syllable> kept;
    bool lineOpen = false;
    for (const Syllable& s : song) {
        if (keeps == Keeps::Lines) {
            if (!lineOpen) {
                kept.push_back(Syllable{"", s.time});
            }
            kept.back().text += s.text;
            lineOpen = !s.text.ends_with("\r\n");
            continue;
        }
        kept.push_back(s);
        if (keeps == Keeps::NoEmptyLines) {
            while (kept.back().text.ends_with("\r\n\r\n")) {
                kept.back().text.erase(kept.back().text.size() - 2);
            }
        }
    }
    return kept;
}

class ConvertFormatTest : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override {
        in = dir.file("demo.sbt");
        writeBytes(in, readBytes(fixturePath("demo_like_song.sbt")));
    }
    TempDir dir;
    std::string in;
};

TEST_P(ConvertFormatTest, WritesWhatTheLibraryExportsAndPrintsTheName) {
    const FormatCase& c = GetParam();
    std::vector<std::string> args = {"convert", in, dir.file(c.out)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const testing::ToolRun run = runTool(args);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, dir.file(c.out) + "\n");
    EXPECT_EQ(run.err, "");
    const lyrics::Result<std::string> expected = interchange::exportText(testing::imported(in), c.format);
    ASSERT_TRUE(expected.ok()) << expected.error();
    EXPECT_EQ(readBytes(dir.file(c.out)), expected.value());
}

class ConvertRoundTripTest : public ConvertFormatTest {};

TEST_P(ConvertRoundTripTest, AndBackToALyricsFileKeepsWhatTheFormatHolds) {
    const FormatCase& c = GetParam();
    std::vector<std::string> there = {"convert", in, dir.file(c.out)};
    there.insert(there.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(runTool(there).code, kExitOk);
    const testing::ToolRun back = runTool({"convert", dir.file(c.out), dir.file("back.sbt")});
    ASSERT_EQ(back.code, kExitOk) << back.err;
    EXPECT_EQ(back.err, "");  // nothing the export wrote needs mending when read back

    const interchange::Song imported = testing::imported(in);
    const interchange::Song returned = testing::imported(dir.file("back.sbt"));
    expectSyllables(returned.syllables, kept(imported.syllables, c.keeps), c.toleranceMs);
    EXPECT_EQ(returned.header.Songname, imported.header.Songname);
    EXPECT_EQ(returned.header.Author, imported.header.Author);
    EXPECT_EQ(returned.header.Writer, imported.header.Writer);
}

const FormatCase kFormats[] = {
    {"Lrc", "demo.lrc", {}, Format::Lrc, Keeps::Lines, 10},
    {"EnhancedLrc", "demo.lrc", {"--to", "elrc"}, Format::EnhancedLrc, Keeps::Everything, 10},
    {"EnhancedLrcLongName", "demo.lrc", {"--to=enhanced-lrc"}, Format::EnhancedLrc, Keeps::Everything, 10},
    {"UltraStar", "demo.txt", {}, Format::UltraStar, Keeps::NoEmptyLines, 1},
    {"Ass", "demo.ass", {}, Format::Ass, Keeps::Everything, 0},
    {"Json", "demo.json", {}, Format::Json, Keeps::Everything, 0},
};

INSTANTIATE_TEST_SUITE_P(DemoLikeSong, ConvertFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

std::vector<FormatCase> readableFormats() {
    std::vector<FormatCase> readable;
    std::copy_if(std::begin(kFormats), std::end(kFormats), std::back_inserter(readable),
                 [](const FormatCase& c) { return interchange::canImport(c.format); });
    return readable;
}

INSTANTIATE_TEST_SUITE_P(DemoLikeSong, ConvertRoundTripTest, ::testing::ValuesIn(readableFormats()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ConvertTest, JsonBackToALyricsFileGivesTheSameBytes) {
    const TempDir dir;
    writeBytes(dir.file("demo.sbt"), readBytes(fixturePath("demo_like_song.sbt")));
    ASSERT_EQ(runTool({"convert", dir.file("demo.sbt"), dir.file("demo.json")}).code, kExitOk);
    ASSERT_EQ(runTool({"convert", dir.file("demo.json"), dir.file("copy.sbt")}).code, kExitOk);
    EXPECT_EQ(readBytes(dir.file("copy.sbt")), readBytes(dir.file("demo.sbt")));
}

// --from and --to win over the names; without them the names decide.
struct ForcedCase {
    const char* name;
    const char* inName;  // the demo-like song's enhanced LRC is written under this name
    const char* out;
    std::vector<std::string> options;
    int code;
    const char* part;  // in OUT for a conversion that works, in the message for one that does not
};

void PrintTo(const ForcedCase& c, std::ostream* os) { *os << c.name; }

class ConvertForcedTest : public ::testing::TestWithParam<ForcedCase> {};

TEST_P(ConvertForcedTest, TheOptionDecidesTheFormat) {
    const ForcedCase& c = GetParam();
    const TempDir dir;
    const interchange::Song song = testing::imported(fixturePath("demo_like_song.sbt"));
    writeBytes(dir.file(c.inName), interchange::exportText(song, Format::EnhancedLrc).value());
    std::vector<std::string> args = {"convert", dir.file(c.inName), dir.file(c.out)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const testing::ToolRun run = runTool(args);
    ASSERT_EQ(run.code, c.code) << run.err;
    if (c.code == kExitOk) {
        EXPECT_NE(readBytes(dir.file(c.out)).find(c.part), std::string::npos) << readBytes(dir.file(c.out));
    } else {
        EXPECT_NE(run.err.find(c.part), std::string::npos) << run.err;
        EXPECT_EQ(dir.listing(), c.inName);
    }
}

const ForcedCase kForced[] = {
    {"FromNamesAnUnknownExtension", "song.dat", "song.json", {"--from", "lrc"}, kExitOk, "\"text\":\"Twin\""},
    {"UnknownExtensionWithoutFrom", "song.dat", "song.json", {}, kExitUnreadable, "--from"},
    {"FromOverridesTheExtension", "song.txt", "song.json", {"--from=elrc"}, kExitOk, "\"text\":\"kle \""},
    {"ExtensionReadsTxtAsUltraStar", "song.txt", "song.json", {}, kExitUnreadable, "UltraStar"},
    {"ToNamesAnUnknownExtension", "song.lrc", "song.out", {"--to", "json"}, kExitOk, "\"songname\":\"Little Star\""},
    {"UnknownExtensionWithoutTo", "song.lrc", "song.out", {}, kExitUnreadable, "--to"},
    {"ToOverridesTheExtension", "song.lrc", "other.lrc", {"--to", "ultrastar"}, kExitOk, "#TITLE:Little Star"},
    {"LrcIsLineTimedByDefault", "song.lrc", "other.lrc", {}, kExitOk, "[00:02.40]Twinkle twinkle little star,\n"},
    {"ElrcHasWordTimes", "song.lrc", "other.lrc", {"--to", "elrc"}, kExitOk, "<00:02.40>Twin<00:03.00>kle "},
    {"OptionsBeforeTheNames", "song.dat", "song.out", {"--from", "lrc", "--to", "ass"}, kExitOk, "{\\k60}Twin"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConvertForcedTest, ::testing::ValuesIn(kForced),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ConvertTest, WarningsOfTheImportGoToStandardErrorAndTheSongIsWritten) {
    const TempDir dir;
    const testing::ToolRun run = runTool({"convert", fixturePath("lrc_garbled_tags.lrc"), dir.file("garbled.json")});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, dir.file("garbled.json") + "\n");
    EXPECT_NE(run.err.find("lrc_garbled_tags.lrc: warning: Line 2: \"[00:1x.00]\" is not a time tag"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(static_cast<std::size_t>(std::count(run.err.begin(), run.err.end(), '\n')),
              testing::imported(fixturePath("lrc_garbled_tags.lrc")).warnings.size());
    EXPECT_FALSE(nlohmann::json::parse(readBytes(dir.file("garbled.json")))["records"].empty());
}

TEST(ConvertTest, AudioNamesTheAudioFileOfUltraStarAndJson) {
    const TempDir dir;
    const std::string in = fixturePath("lrc_offset_tag.lrc");
    ASSERT_EQ(runTool({"convert", in, dir.file("s.json"), "--audio", "/songs/sun.ogg"}).code, kExitOk);
    const nlohmann::json document = nlohmann::json::parse(readBytes(dir.file("s.json")));
    EXPECT_EQ(document["audio"], "/songs/sun.ogg");
    EXPECT_EQ(document["tag"], "OGG");
    ASSERT_EQ(runTool({"convert", in, dir.file("s.txt"), "--audio", "/songs/sun.ogg"}).code, kExitOk);
    EXPECT_NE(readBytes(dir.file("s.txt")).find("#MP3:sun.ogg\n"), std::string::npos);
}

TEST(ConvertTest, HelpAndUsageNameIt) {
    const testing::ToolRun help = runTool({"--help"});
    for (const char* part : {"convert IN OUT [--from FORMAT] [--to FORMAT] [--audio AUDIO] [--part N]", "elrc",
                             "neutral SBT", "--part all"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    EXPECT_NE(runTool({}).err.find("convert IN OUT"), std::string::npos);
}

// The installed program: exit codes and streams through main().
TEST(ConvertBinaryTest, ExitCodesFromTheCommandLine) {
    const TempDir dir;
    writeBytes(dir.file("demo.sbt"), readBytes(fixturePath("demo_like_song.sbt")));
    const auto status = [&](const std::string& args) { return testing::runToolBinary("convert " + args, dir); };
    EXPECT_EQ(status("'" + dir.file("demo.sbt") + "' '" + dir.file("demo.lrc") + "' --to elrc"), kExitOk);
    EXPECT_EQ(readBytes(dir.file("out")), dir.file("demo.lrc") + "\n");
    EXPECT_EQ(status("'" + dir.file("demo.lrc") + "' '" + dir.file("demo.lrc") + "'"), kExitUnreadable);
    EXPECT_NE(readBytes(dir.file("err")).find("is the input file itself"), std::string::npos);
    EXPECT_EQ(
        status("'" + std::string(SYLLABEAT_FIXTURES) + "/lyrics/empty_time_field.sbt' '" + dir.file("x.ass") + "'"),
        kExitFindings);
    EXPECT_NE(readBytes(dir.file("err")).find("has no time"), std::string::npos);
}

}  // namespace
}  // namespace syllabeat::lyricstool
