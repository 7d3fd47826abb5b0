// Songs in other scripts in the player: the box shows the song's text, tells a screen reader
// the same, and the highlight selects each syllable's own characters.
#include <QAccessible>
#include <QFile>

#include "../lyrics/world_songs.h"
#include "lyrics/lyrics_file.h"
#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

using lyrics::testing::WorldSong;

class PlayerScriptsTest : public PlayerWindowTest, public ::testing::WithParamInterface<WorldSong> {
protected:
    // Written by the program's own writer: UTF-8 after the mark.
    QString writeSong(const WorldSong& song) {
        lyrics::Sylls table;
        for (std::size_t k = 0; k < song.syllables.size(); ++k) {
            table.SetText(static_cast<int>(k + 1), lyrics::SlotValue::fromText(song.syllables[k]));
            table.SetTime(static_cast<int>(k + 1), lyrics::SlotValue::fromNumber(WorldSong::timeMs(k)));
        }
        const lyrics::WriteReport report = lyrics::WriteLyricsFile(
            path(QStringLiteral("song.mp3")).toStdString(), false, {"", song.songname, "2024", song.author, "Me"},
            table, static_cast<int>(song.syllables.size()));
        EXPECT_TRUE(report.ok());
        return QString::fromStdString(report.fileName);
    }
};

// The text as the document holds it: a line break is one paragraph separator.
QString asDocument(const std::string& text) {
    QString shown = QString::fromUtf8(text);
    shown.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    return shown;
}

TEST_P(PlayerScriptsTest, TheBoxShowsTheSongAndSelectsEachSyllable) {
    const WorldSong& song = GetParam();
    showActive();
    const QString file = writeSong(song);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(written.read(3) == QByteArray("\xEF\xBB\xBF"));
    setFileBox(file);
    ui::LyricsBox& box = *window->lblLyrics;
    EXPECT_EQ(window->lblSongname->text(), QString::fromStdString(song.songname));
    EXPECT_EQ(box.lyricsText(), song.text());
    QString plain = QString::fromUtf8(song.text());
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(box.toPlainText(), plain);
    QAccessibleTextInterface* accessible = QAccessible::queryAccessibleInterface(&box)->textInterface();
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(0, accessible->characterCount()).replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
              plain);

    clickPlay();
    long start = 0;
    for (std::size_t k = 0; k < song.syllables.size(); ++k) {
        const std::string& syllable = song.syllables[k];
        SCOPED_TRACE(syllable);
        // Between this syllable's time and the next one's, with the box's lead.
        player.setClock((WorldSong::timeMs(k) - 150.0) / 1000.0);
        const long length = static_cast<long>(syllable.size());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return box.selectionStart() == start && box.selectionLength() == length; }, 2000));
        EXPECT_EQ(box.textCursor().selectedText(), asDocument(syllable));
        start += length;
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, PlayerScriptsTest, ::testing::ValuesIn(lyrics::testing::worldSongs()),
                         [](const auto& param) { return std::string(param.param.language); });

}  // namespace
}  // namespace syllabeat::testing
