// Songs in other scripts typed into the editor, timed in a pass and saved with Save & Exit:
// the file is UTF-8 after the mark and reads back as typed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "../lyrics/world_songs.h"
#include "editor_fixture.h"
#include "lyrics/lyrics_file.h"
#include "type_text.h"

namespace syllabeat::testing {
namespace {

using lyrics::testing::WorldSong;

// Runs one test for each song of the shared list, from typing to reading back the saved file. The
// header boxes and syllables are typed, a pass gives syllable k the time timeMs(k), and Save &
// Exit writes the file, which is then parsed into an empty table and compared with the song. The
// steps depend on each other: the pass needs the syllables in the list, and the save needs the
// pass to be done.
class EditorScriptsTest : public ::testing::TestWithParam<WorldSong> {};

TEST_P(EditorScriptsTest, ASongTypedTimedAndSavedIsWrittenAsUtf8) {
    const WorldSong& song = GetParam();
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    window.txtFile->setFocus();
    QTest::keyClicks(window.txtFile, editor.path(QStringLiteral("song.mp3")));
    typeText(window.txtSongname, QString::fromStdString(song.songname));
    QTest::keyClicks(window.txtCYear, QStringLiteral("2024"));
    typeText(window.txtAuthor, QString::fromStdString(song.author));
    QTest::keyClicks(window.txtWriter, QStringLiteral("Me"));
    // Taken by copy, because the line end is cut off before typing while the song keeps the full
    // text for the comparison at the end.
    for (std::string syllable : song.syllables) {
        const bool lineEnd = syllable.ends_with("\r\n");
        if (lineEnd) syllable.resize(syllable.size() - 2);
        typeText(window.txtSyll, QString::fromStdString(syllable));
        // The two characters \r\n cannot be typed into a one-line box as they are, so they go in
        // as the box's own spelling, which Add turns back into a line break.
        if (lineEnd) QTest::keyClicks(window.txtSyll, QStringLiteral("%0D0A;"));  // the box's line break
        QTest::mouseClick(window.cmdAdd, Qt::LeftButton);
    }
    ASSERT_EQ(window.lstSylls->count(), static_cast<int>(song.syllables.size()));

    editor.boxes.queue(ui::MessageAnswer::Ok);
    QTest::mouseClick(window.cmdStart, Qt::LeftButton);  // START
    for (std::size_t k = 0; k < song.syllables.size(); ++k) {
        // The clock is set before each click, since the click is what gives the syllable its time.
        // It takes seconds, so a time of 1500 ms would be set as 1.5.
        editor.player.setClock(WorldSong::timeMs(k) / 1000.0);
        QTest::mouseClick(window.cmdNext, Qt::LeftButton);
    }
    QTest::mouseClick(window.cmdStart, Qt::LeftButton);  // Done
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    for (const ui::MessageRequest& asked : editor.boxes.asked()) {
        EXPECT_EQ(asked.title, QStringLiteral("Start making karaoke of it!")) << asked.text.toStdString();
    }
    EXPECT_FALSE(window.isVisible());

    const std::string bytes = editor.readFile(QStringLiteral("song.sbt"));
    EXPECT_TRUE(
        bytes.starts_with("\xEF\xBB\xBF"
                          "MP3"))
        << bytes;
    lyrics::Sylls table;
    const lyrics::ReadOutcome read = lyrics::parseLyrics(bytes, table);
    EXPECT_EQ(read.encoding, lyrics::FileEncoding::Utf8);
    EXPECT_EQ(read.header, (lyrics::LyricsHeader{"MP3", song.songname, "2024", song.author, "Me"}));
    ASSERT_EQ(read.records, static_cast<int>(song.syllables.size()));
    for (std::size_t k = 0; k < song.syllables.size(); ++k) {
        const int slot = static_cast<int>(k + 1);
        // The song's text still has its \r\n here, so this also checks that the typed line break
        // came back as those two characters.
        EXPECT_EQ(lyrics::AsText(*table.TextAt(slot)), song.syllables[k]);
        EXPECT_EQ(*table.TimeAt(slot), lyrics::SlotValue::fromNumber(WorldSong::timeMs(k)));
    }
}

// The language becomes part of the test's name, so it must be unique in the list and hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Songs, EditorScriptsTest, ::testing::ValuesIn(lyrics::testing::worldSongs()),
                         [](const auto& param) { return std::string(param.param.language); });

}  // namespace
}  // namespace syllabeat::testing
