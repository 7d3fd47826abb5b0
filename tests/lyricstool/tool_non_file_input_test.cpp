// Every command refuses a folder or a pipe as its input at once: a message naming it, exit
// 2, and nothing written. Run as the built program, so that a command that waits on a pipe
// is stopped and fails the test rather than blocking it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <tuple>

#include "lyrics_tool.h"
#include "test_files.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using lyrics::testing::readBytes;
using lyrics::testing::TempDir;

struct CommandCase {
    const char* name;
    const char* command;
    const char* input;   // made as a folder or a pipe in the song folder
    const char* output;  // for convert, in the song folder; "" for none
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

enum class Kind { Folder, Pipe };

void PrintTo(Kind kind, std::ostream* os) { *os << (kind == Kind::Folder ? "folder" : "pipe"); }

const CommandCase kCommands[] = {
    {"Show", "show", "in.sbt", ""},
    {"Check", "check", "in.sbt", ""},
    {"Json", "json", "in.sbt", ""},
    {"FromJson", "from-json", "in.json", ""},
    {"ConvertLrcToLrc", "convert", "in.lrc", "out.lrc"},
    {"ConvertSbtToSbt", "convert", "in.sbt", "out.sbt"},
    {"ConvertJsonToUltraStar", "convert", "in.json", "out.txt"},
    {"ConvertMidiToSbt", "convert", "in.kar", "out.sbt"},
};

class NonFileInputTest : public ::testing::TestWithParam<std::tuple<CommandCase, Kind>> {};

TEST_P(NonFileInputTest, IsRefusedAtOnceWithExitTwo) {
    const auto& [c, kind] = GetParam();
    const TempDir songs;
    const TempDir streams;
    const std::string input = songs.file(c.input);
    if (kind == Kind::Folder) {
        ASSERT_TRUE(std::filesystem::create_directory(input));
    } else {
        ASSERT_EQ(::mkfifo(input.c_str(), 0644), 0);
    }
    std::string args = std::string(c.command) + " '" + input + "'";
    if (*c.output != '\0') {
        args += " '" + songs.file(c.output) + "'";
    }

    EXPECT_EQ(testing::runToolBinary(args, streams), kExitUnreadable);
    EXPECT_EQ(readBytes(streams.file("out")), "");
    const std::string err = readBytes(streams.file("err"));
    EXPECT_NE(err.find("Cannot read \"" + input + "\": it is a " +
                       (kind == Kind::Folder ? "folder" : "pipe, a device or a socket") + ", not a file."),
              std::string::npos)
        << err;
    EXPECT_EQ(songs.listing(), c.input);
}

INSTANTIATE_TEST_SUITE_P(Commands, NonFileInputTest,
                         ::testing::Combine(::testing::ValuesIn(kCommands),
                                            ::testing::Values(Kind::Folder, Kind::Pipe)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) == Kind::Folder ? "Folder" : "Pipe");
                         });

}  // namespace
}  // namespace syllabeat::lyricstool
