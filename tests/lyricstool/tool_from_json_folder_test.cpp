// from-json takes a relative "audio" name from the document's folder, whatever the working
// folder, and prints the path of the file it wrote; json names the audio file absolutely, so
// its document writes back the same file wherever it is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "lyrics/lyrics_file.h"
#include "lyrics_tool.h"
#include "test_files.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using lyrics::testing::fixtureBytes;
using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;
using testing::runTool;
using testing::ToolRun;

// Runs the test from another folder and goes back afterwards.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { std::filesystem::current_path(m_saved); }

private:
    std::filesystem::path m_saved;
};

std::string namesIn(const std::filesystem::path& folder) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names += (names.empty() ? "" : " ") + entry.path().filename().string();
    }
    return names;
}

const nlohmann::json kSun = {{"songname", "Sun"},
                             {"cyear", "2005"},
                             {"author", "Band"},
                             {"writer", "Me"},
                             {"records", {{{"text", "Hel"}, {"time", 800}}, {{"text", "lo\r\n"}, {"time", 950}}}}};

struct FolderCase {
    const char* name;
    const char* workingFolder;  // under the scratch folder; "" for the scratch folder itself
    const char* document;       // as given on the command line; "@" stands for the scratch folder
    const char* audio;          // in the document; "@" stands for the scratch folder
    const char* printed;        // standard output; "@" stands for the scratch folder
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

std::string expand(const std::string& text, const TempDir& dir) {
    return text.starts_with("@") ? dir.path().string() + text.substr(1) : text;
}

class FromJsonFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FromJsonFolderTest, WritesBesideTheDocumentAndPrintsThePath) {
    const FolderCase& c = GetParam();
    const TempDir dir;
    for (const char* folder : {"songs", "songs/other", "elsewhere"}) {
        std::filesystem::create_directory(dir.path() / folder);
    }
    nlohmann::json document = kSun;
    document["audio"] = expand(c.audio, dir);
    writeBytes(dir.file("songs/in.json"), document.dump());

    ToolRun run;
    {
        const WorkingFolder working(dir.path() / c.workingFolder);
        run = runTool({"from-json", expand(c.document, dir)});
    }
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, expand(c.printed, dir) + "\n");
    const std::string written = std::filesystem::path(expand(c.printed, dir)).is_absolute()
                                    ? expand(c.printed, dir)
                                    : (dir.path() / c.workingFolder / c.printed).string();
    EXPECT_EQ(readBytes(written), fixtureBytes("example_song.sbt"));
    EXPECT_EQ(namesIn(dir.path() / "elsewhere"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromJsonFolderTest,
    ::testing::Values(
        FolderCase{"AbsoluteDocumentFromElsewhere", "elsewhere", "@/songs/in.json", "demo.mp3", "@/songs/demo.sbt"},
        FolderCase{"RelativeDocumentFromAbove", "", "songs/in.json", "demo.mp3", "songs/demo.sbt"},
        FolderCase{"RelativeDocumentThroughDotDot", "elsewhere", "../songs/in.json", "demo.mp3", "../songs/demo.sbt"},
        FolderCase{"DocumentInTheWorkingFolder", "songs", "in.json", "demo.mp3", "demo.sbt"},
        FolderCase{"AudioInASubfolder", "elsewhere", "@/songs/in.json", "other/demo.mp3", "@/songs/other/demo.sbt"},
        FolderCase{"AbsoluteAudioStaysWhereItIs", "elsewhere", "@/songs/in.json", "@/songs/other/demo.mp3",
                   "@/songs/other/demo.sbt"}),
    [](const auto& param) { return std::string(param.param.name); });

// json on a relative name, from one folder; from-json on its document, kept in another and
// run from a third: the lyrics file written is the one read.
TEST(FromJsonFolderTest, JsonsDocumentWritesBackTheFileItCameFrom) {
    const TempDir dir;
    for (const char* folder : {"songs", "documents", "elsewhere"}) {
        std::filesystem::create_directory(dir.path() / folder);
    }
    writeBytes(dir.file("songs/demo.sbt"), "stale");
    writeBytes(dir.file("songs/source.sbt"), fixtureBytes("example_song.sbt"));
    ToolRun json;
    {
        const WorkingFolder working(dir.path());
        json = runTool({"json", "songs/source.sbt"});
    }
    ASSERT_EQ(json.code, kExitOk) << json.err;
    nlohmann::json document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["audio"], dir.file("songs/source.MP3"));
    document["audio"] = dir.file("songs/demo.MP3");  // as a user renames it
    writeBytes(dir.file("documents/demo.json"), document.dump());

    ToolRun saved;
    {
        const WorkingFolder working(dir.path() / "elsewhere");
        saved = runTool({"from-json", "../documents/demo.json"});
    }
    ASSERT_EQ(saved.code, kExitOk) << saved.err;
    EXPECT_EQ(saved.out, dir.file("songs/demo.sbt") + "\n");
    EXPECT_EQ(readBytes(dir.file("songs/demo.sbt")), fixtureBytes("example_song.sbt"));
    EXPECT_EQ(namesIn(dir.path() / "documents"), "demo.json");
}

}  // namespace
}  // namespace syllabeat::lyricstool
