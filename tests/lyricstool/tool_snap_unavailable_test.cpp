// snap in the build without the audio engine: it checks its arguments, then says plainly that
// it cannot read the song, and leaves the lyrics file alone.
#include <gtest/gtest.h>

#include "lyrics_tool.h"
#include "test_files.h"
#include "tool_run.h"

namespace syllabeat::lyricstool {
namespace {

using lyrics::testing::readBytes;
using lyrics::testing::TempDir;
using lyrics::testing::writeBytes;
using testing::runTool;
using testing::ToolRun;

TEST(ToolSnapUnavailable, SaysThisBuildCannotReadAudio) {
    const TempDir dir;
    const std::string lyricsFile = dir.file("song.sbt");
    const std::string before = "WAVSong\x11\x11\x11\x11Hel\x11 500 \x11";
    writeBytes(lyricsFile, before);

    const ToolRun run = runTool({"snap", lyricsFile, "--lag", "150"});

    EXPECT_EQ(run.code, kExitFindings);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "syllabeat-lyrics: this build of syllabeat-lyrics has no audio engine, so it cannot read the song "
              "to snap times to it; use the full build. Nothing was written.\n");
    EXPECT_EQ(readBytes(lyricsFile), before);
    EXPECT_EQ(dir.listing(), "song.sbt");
}

}  // namespace
}  // namespace syllabeat::lyricstool
