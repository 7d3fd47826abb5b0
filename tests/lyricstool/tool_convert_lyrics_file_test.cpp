// convert to a lyrics file: the file written, its tag, and bytes equal to what the lyrics
// writer writes for the same song.
#include <gtest/gtest.h>

#include "interchange/song.h"
#include "test_files.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;
using testing::runTool;

struct LyricsCase {
    const char* name;
    const char* fixture;  // under tests/fixtures, copied into the folder as inName
    const char* inName;
    const char* out;
    const char* audio;     // --audio, a name in the folder; "" for none
    const char* existing;  // a file in the folder before the run; "" for none
    const char* written;   // the lyrics file expected
    const char* tag;
    const char* listing;  // the folder afterwards
};

void PrintTo(const LyricsCase& c, std::ostream* os) { *os << c.name; }

class ConvertLyricsFileTest : public ::testing::TestWithParam<LyricsCase> {};

TEST_P(ConvertLyricsFileTest, WritesTheWritersBytesUnderTheNameThePlayerLooksFor) {
    const LyricsCase& c = GetParam();
    const TempDir dir;
    const std::string in = dir.file(c.inName);
    writeBytes(in, readBytes(std::string(SYLLABEAT_FIXTURES) + "/" + c.fixture));
    if (*c.existing != '\0') {
        writeBytes(dir.file(c.existing), "old lyrics\n");
    }
    std::vector<std::string> args = {"convert", in, dir.file(c.out)};
    if (*c.audio != '\0') {
        args.insert(args.end(), {"--audio", dir.file(c.audio)});
    }
    const testing::ToolRun run = runTool(args);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, dir.file(c.written) + "\n");
    EXPECT_EQ(dir.listing(), c.listing);

    const TempDir reference;
    const bool neutral = std::string_view(c.tag) == lyrics::kNeutralTag;
    const lyrics::WriteReport expected = interchange::writeSongAsLyricsFile(
        testing::imported(in), reference.file(neutral ? "ref.sbt" : std::string("ref.") + c.tag), neutral);
    ASSERT_TRUE(expected.ok());
    const std::string bytes = readBytes(dir.file(c.written));
    EXPECT_EQ(bytes.substr(0, 3), c.tag);
    EXPECT_EQ(bytes, readBytes(expected.fileName));
}

const LyricsCase kLyricsFiles[] = {
    {"LrcHasNoAudioSoTheTagIsNeutral", "interchange/lrc_offset_tag.lrc", "in.lrc", "song.sbt", "", "", "song.sbt",
     "SBT", "in.lrc song.sbt"},
    {"KaraokeMidiIsItsOwnAudio", "interchange/kar_type0_slash_backslash.kar", "song.kar", "song.sbt", "", "",
     "song.sbt", "KAR", "song.kar song.sbt"},
    {"UltraStarNamesItsAudio", "interchange/ultrastar_gap_and_line_break.txt", "sun.txt", "sun.sbt", "", "", "sun.sbt",
     "MP3", "sun.sbt sun.txt"},
    {"AudioReferenceBeforeTheTag", "lyricstool/json_audio_and_tag_differ.json", "in.json", "song.sbt", "", "",
     "song.sbt", "MP3", "in.json song.sbt"},  // as from-json takes it
    {"LyricsFileKeepsItsTag", "interchange/demo_like_song.sbt", "demo.sbt", "copy.sbt", "", "", "copy.sbt", "MP3",
     "copy.sbt demo.sbt"},
    {"LyricsFileKeepsTheNeutralTag", "lyrics/neutral_tag.sbt", "neutral.sbt", "copy.sbt", "", "", "copy.sbt", "SBT",
     "copy.sbt neutral.sbt"},
    {"AudioGivesTheTag", "interchange/kar_type0_slash_backslash.kar", "song.kar", "song.sbt", "song.wav", "",
     "song.sbt", "WAV", "song.kar song.sbt"},
    {"AudioNameInAnotherCase", "interchange/lrc_offset_tag.lrc", "in.lrc", "song.sbt", "Song.WAV", "", "Song.sbt",
     "WAV", "Song.sbt in.lrc"},
    {"UpperCaseOutGetsTheWritersName", "interchange/lrc_offset_tag.lrc", "in.lrc", "song.SBT", "", "", "song.sbt",
     "SBT", "in.lrc song.sbt"},
    {"ReplacesTheFileThatDiffersOnlyInCase", "interchange/lrc_offset_tag.lrc", "in.lrc", "song.sbt", "", "Song.SBT",
     "Song.SBT", "SBT", "Song.SBT in.lrc"},
    {"ReplacesAnOlderLyricsFile", "interchange/kar_type1_slash_backslash.kar", "song.kar", "song.sbt", "song.mp3",
     "song.sbt", "song.sbt", "MP3", "song.kar song.sbt"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConvertLyricsFileTest, ::testing::ValuesIn(kLyricsFiles),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace syllabeat::lyricstool
