// Which files beside an audio file the editor offers to import, and which one it takes.
#include <gtest/gtest.h>

#include "interchange/beside_audio.h"
#include "test_support.h"

namespace syllabeat::interchange {
namespace {

TEST(BesideAudio, CandidatesInOrderFoundWithoutRegardToCase) {
    testing::TempDir dir;
    for (const char* name : {"song.mp3", "SONG.LRC", "song.txt", "song.kar", "other.lrc"}) {
        testing::writeBytes(dir.file(name), "x");
    }
    EXPECT_EQ(importCandidates(dir.file("song.mp3")),
              (std::vector<std::string>{dir.file("song.kar"), dir.file("SONG.LRC"), dir.file("song.txt")}));
    EXPECT_TRUE(importCandidates(dir.file("none.mp3")).empty());
}

TEST(BesideAudio, AMidiAudioFileIsItsOwnFirstCandidate) {
    testing::TempDir dir;
    testing::writeBytes(dir.file("song.mid"), testing::fixtureBytes("midi_tempo_change_mid_song.mid"));
    const std::optional<FoundLyrics> found = findLyricsBeside(dir.file("song.mid"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, dir.file("song.mid"));
    EXPECT_EQ(found->song.syllables.size(), 6u);
    EXPECT_EQ(found->song.audio, dir.file("song.mid"));
}

TEST(BesideAudio, PassesOverFilesWithoutLyrics) {
    testing::TempDir dir;
    testing::writeBytes(dir.file("song.mid"), testing::fixtureBytes("midi_no_text.mid"));
    testing::writeBytes(dir.file("song.txt"), "notes to self, not UltraStar\n");
    testing::writeBytes(dir.file("song.lrc"), testing::fixtureBytes("lrc_offset_tag.lrc"));
    const std::optional<FoundLyrics> found = findLyricsBeside(dir.file("song.mid"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, dir.file("song.lrc"));
    EXPECT_EQ(found->song.header.Songname, "Offset");
}

TEST(BesideAudio, NothingWhenNoCandidateHasSyllables) {
    testing::TempDir dir;
    testing::writeBytes(dir.file("song.txt"), "notes to self\n");
    EXPECT_FALSE(findLyricsBeside(dir.file("song.wav")).has_value());
}

}  // namespace
}  // namespace syllabeat::interchange
