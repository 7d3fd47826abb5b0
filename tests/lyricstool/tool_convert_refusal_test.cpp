// convert: input it cannot read, output it cannot make, and OUT naming IN give the message and
// the exit code, and leave every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "test_files.h"
#include "test_support.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using interchange::testing::fixturePath;
using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;
using testing::runTool;

struct RefusalCase {
    const char* name;
    const char* fixture;  // a path under tests/fixtures, copied into the folder as inName; "" for none
    const char* inName;
    std::vector<std::string> args;  // after "convert"; "@name" is that file in the folder
    int code;
    std::vector<const char*> parts;  // in the message
    const char* existing = "";       // a file made before the run, which must stay as it was
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

std::map<std::string, std::string> contents(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        files[entry.path().filename().string()] = entry.is_regular_file() ? readBytes(entry.path().string()) : "";
    }
    return files;
}

class ConvertRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ConvertRefusalTest, SaysWhyAndWritesNothing) {
    const RefusalCase& c = GetParam();
    const TempDir dir;
    if (*c.fixture != '\0') {
        writeBytes(dir.file(c.inName), readBytes(std::string(SYLLABEAT_FIXTURES) + "/" + c.fixture));
    }
    if (*c.existing != '\0') {
        writeBytes(dir.file(c.existing), "kept as it was\n");
    }
    const std::map<std::string, std::string> before = contents(dir);
    std::vector<std::string> args = {"convert"};
    for (const std::string& arg : c.args) {
        args.push_back(arg.starts_with("@") ? dir.file(arg.substr(1)) : arg);
    }
    const testing::ToolRun run = runTool(args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(run.out, "");
    for (const char* part : c.parts) {
        EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    }
    EXPECT_EQ(contents(dir), before);
}

const RefusalCase kRefusals[] = {
    {"UnknownEncoding",
     "interchange/kar_shift_jis.kar",
     "in.kar",
     {"@in.kar", "@out.sbt", "--encoding", "KLINGON-9"},
     kExitUnreadable,
     {"convert: --encoding KLINGON-9: no such encoding is known", "SHIFT_JIS", "usage:"}},
    {"BytesThatAreNoTextInTheEncoding",
     "interchange/lrc_windows_1252_bytes.lrc",
     "in.lrc",
     {"@in.lrc", "@out.sbt", "--encoding=shift_jis"},
     kExitUnreadable,
     {"in.lrc: Line 2: the byte 0xFB is no character of the encoding SHIFT-JIS; nothing was imported."}},
    {"MidiWithoutText",
     "interchange/midi_no_text.mid",
     "in.mid",
     {"@in.mid", "@out.lrc"},
     kExitUnreadable,
     {"in.mid: The MIDI file has no lyrics"}},
    {"JsonOfTheWrongShape",
     "interchange/json_wrong_shape.json",
     "in.json",
     {"@in.json", "@out.lrc"},
     kExitUnreadable,
     {"in.json: \"records\" must be an array"}},
    {"MissingInput", "", "", {"@missing.lrc", "@out.sbt"}, kExitUnreadable, {"Cannot open", "missing.lrc"}},
    {"UntimedSyllable",
     "lyrics/empty_time_field.sbt",
     "in.sbt",
     {"@in.sbt", "@out.lrc"},
     kExitFindings,
     {"Syllable 1 (\"Hel\") has no time", "Nothing was written"},
     "out.lrc"},
    {"TimesGoingBackwards",
     "lyrics/time_backwards.sbt",
     "in.sbt",
     {"@in.sbt", "@out.ass"},
     kExitFindings,
     {"Syllable 2 (\"lo\") is timed at 00:00.80", "Nothing was written"}},
    {"FolderMissing",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@no/out.lrc"},
     kExitFindings,
     {"Cannot create a file in the folder", "/no\": No such file", "No file was made."}},
    {"LyricsFileInAMissingFolder",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@no/out.sbt"},
     kExitFindings,
     {"Cannot create a file in the folder", "/no\": No such file", "No file was made."}},
    {"AssCannotBeRead",
     "interchange/lrc_offset_tag.lrc",
     "in.ass",
     {"@in.ass", "@out.lrc"},
     kExitUnreadable,
     {"ASS files can be written but not read"}},
    {"MidiCannotBeWritten",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@out.kar"},
     kExitUnreadable,
     {"cannot be written as MIDI"}},
    {"ToMidi",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@out.mid", "--to", "midi"},
     kExitUnreadable,
     {"--to midi: the formats that can be written are", "usage:"}},
    {"UnknownFromName",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"--from", "srt", "@in.lrc", "@out.sbt"},
     kExitUnreadable,
     {"--from srt: the formats that can be read are sbt, lrc", "usage:"}},
    {"UnknownOption",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@out.sbt", "--force"},
     kExitUnreadable,
     {"unknown option \"--force\""}},
    {"OptionWithoutValue",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@out.sbt", "--audio"},
     kExitUnreadable,
     {"--audio needs a value"}},
    {"OneFileName", "interchange/lrc_offset_tag.lrc", "in.lrc", {"@in.lrc"}, kExitUnreadable, {"(IN OUT)"}},
    {"ThreeFileNames",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@a.sbt", "@b.sbt"},
     kExitUnreadable,
     {"(IN OUT)"}},
    {"LyricsFileNotNamedSbt",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@out.lrc", "--to", "sbt"},
     kExitUnreadable,
     {"ends in \"sbt\"", "out.lrc"}},
    {"OutNotTheLyricsFileOfTheAudio",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@out.sbt", "--audio", "@song.wav"},
     kExitUnreadable,
     {"song.sbt\" (the player finds it"}},
    {"OutIsIn",
     "interchange/demo_like_song.sbt",
     "demo.sbt",
     {"@demo.sbt", "@demo.sbt"},
     kExitUnreadable,
     {"is the input file itself"}},
    {"OutIsInInAnotherFormat",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@in.lrc", "--to", "elrc"},
     kExitUnreadable,
     {"is the input file itself"}},
    {"OutIsInThroughDot",
     "interchange/lrc_offset_tag.lrc",
     "in.lrc",
     {"@in.lrc", "@./in.lrc"},
     kExitUnreadable,
     {"is the input file itself"}},
    {"OutIsInByCase",
     "interchange/demo_like_song.sbt",
     "Demo.SBT",
     {"@Demo.SBT", "@demo.sbt"},
     kExitUnreadable,
     {"Demo.SBT\" is the input file itself"}},
    {"OutIsInThroughTheAudio",
     "interchange/demo_like_song.sbt",
     "demo.sbt",
     {"@demo.sbt", "@demo.sbt", "--audio", "@demo.wav"},
     kExitUnreadable,
     {"is the input file itself"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConvertRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ConvertRefusalTest, OutIsInThroughALink) {
    const TempDir dir;
    writeBytes(dir.file("in.lrc"), readBytes(fixturePath("lrc_offset_tag.lrc")));
    std::filesystem::create_symlink("in.lrc", dir.path() / "link.lrc");
    const testing::ToolRun run = runTool({"convert", dir.file("in.lrc"), dir.file("link.lrc"), "--to", "elrc"});
    EXPECT_EQ(run.code, kExitUnreadable);
    EXPECT_NE(run.err.find("is the input file itself"), std::string::npos) << run.err;
    EXPECT_EQ(readBytes(dir.file("in.lrc")), readBytes(fixturePath("lrc_offset_tag.lrc")));
}

}  // namespace
}  // namespace syllabeat::lyricstool
