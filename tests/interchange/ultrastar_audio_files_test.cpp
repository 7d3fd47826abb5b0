// The audio files an UltraStar song names: #MP3 or #AUDIO, and beside them #VOCALS and
// #INSTRUMENTAL, each relative to the song's folder unless the file gives a whole path.
#include <gtest/gtest.h>

#include "interchange/interchange.h"
#include "test_support.h"

namespace syllabeat::interchange {
namespace {

TEST(UltraStarAudioFiles, VocalsAndInstrumentalAreReadAndPlacedLikeTheAudio) {
    const std::string path = testing::fixturePath("ultrastar_vocals_and_instrumental.txt");
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const Result<Song> song = importFile(path, Format::Unknown);
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->audio, folder + "two takes.mp3");
    EXPECT_EQ(song->vocals, folder + "vocals/Two Takes [Vocals].mp3");
    EXPECT_EQ(song->instrumental, "/music/two takes [instrumental].mp3");
    EXPECT_TRUE(song->warnings.empty()) << ::testing::PrintToString(song->warnings);
}

TEST(UltraStarAudioFiles, ASongWithoutThemNamesNeither) {
    const Result<Song> song = importFile(testing::fixturePath("ultrastar_gap_and_line_break.txt"), Format::Unknown);
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->vocals, "");
    EXPECT_EQ(song->instrumental, "");
}

}  // namespace
}  // namespace syllabeat::interchange
