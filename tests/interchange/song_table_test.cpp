// A song and a syllable table map one to one, so the editor's import and the tool's convert
// are one call each.
#include <gtest/gtest.h>

#include "interchange/json_format.h"
#include "test_support.h"

namespace syllabeat::interchange {
namespace {

// Slots are counted from 1 and slot 0 stays empty. The fill does not clear the table, so the
// returned count, not the table, tells where the song ends.
TEST(SongTable, FillWritesSlotsOneToNOnly) {
    auto table = std::make_unique<lyrics::Sylls>();
    // Set before the fill, just past the two slots it will write, to show that it leaves them
    // alone.
    table->SetText(3, lyrics::SlotValue::fromText("left over"));
    Song song;
    song.syllables = {timedSyllable("Hel", 800), Syllable{"lo\r\n", lyrics::SlotValue::fromText("950")}};
    EXPECT_EQ(fillTable(song, *table), 2);
    EXPECT_EQ(*table->TextAt(1), lyrics::SlotValue::fromText("Hel"));
    EXPECT_EQ(*table->TimeAt(1), lyrics::SlotValue::fromNumber(800));
    // A time given as text is stored as text and not turned into the number 950.
    EXPECT_EQ(*table->TimeAt(2), lyrics::SlotValue::fromText("950"));
    EXPECT_EQ(*table->TextAt(3), lyrics::SlotValue::fromText("left over"));
    EXPECT_TRUE(table->TextAt(0)->isEmpty());
}

TEST(SongTable, BackAndForthKeepsEveryCell) {
    const Result<Song> song = importText(testing::fixtureBytes("json_tool_shape.json"), Format::Json);
    ASSERT_TRUE(song.ok());
    const SongTable t = toTable(*song);
    EXPECT_EQ(t.n, 4);
    // The table and header carry no audio name, so it is handed over separately.
    const Song back = songFromTable(t.header, *t.table, t.n, song->audio);
    EXPECT_EQ(back.header, song->header);
    EXPECT_EQ(back.audio, "demo.mp3");
    EXPECT_EQ(back.syllables, song->syllables);
}

TEST(SongTable, WritesTheLyricsFileAsTheWriterDoes) {
    testing::TempDir dir;
    const Result<Song> song = importText(testing::fixtureBytes("demo_like_song.sbt"), Format::Sbt);
    ASSERT_TRUE(song.ok());
    // The audio path only supplies the name: demo.mp3 is never created, and the lyrics file takes
    // its place with the extension sbt. The bytes must then equal the fixture exactly.
    const lyrics::WriteReport report = writeSongAsLyricsFile(*song, dir.file("demo.mp3"), false);
    ASSERT_TRUE(report.ok()) << report.failures.front().message;
    EXPECT_EQ(report.fileName, dir.file("demo.sbt"));
    EXPECT_EQ(testing::readBytes(dir.file("demo.sbt")), testing::fixtureBytes("demo_like_song.sbt"));
}

TEST(SongTable, TagForAudioIsTheLastThreeCharactersInUpperCase) {
    EXPECT_EQ(tagForAudio("/x/song.mp3"), "MP3");
    // Characters are counted, not the extension, so a two-letter extension brings its dot along.
    EXPECT_EQ(tagForAudio("song.au"), ".AU");
    EXPECT_EQ(tagForAudio(""), "");
}

TEST(SongJson, PrintsTheReadFlagItIsGiven) {
    Song song;
    // Empty fields are written rather than left out, with keys in alphabetical order and no
    // spaces, so the whole text can be compared.
    EXPECT_EQ(songToJson(song, true),
              R"({"audio":"","author":"","cyear":"","endedBeforeSongname":true,"records":[],"songname":"","tag":"",)"
              R"("writer":""})");
}

}  // namespace
}  // namespace syllabeat::interchange
