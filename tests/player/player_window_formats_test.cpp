// Songs of other karaoke tools in the player: LRC, UltraStar, karaoke MIDI and the lyrics
// tool's JSON read through the interchange library, their audio found, nothing written.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <map>

#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

// Puts song files of several formats into the test's folder, names one in the file box, presses
// Play and checks the title, the lyrics, the file handed to the fake player and the message. One
// table goes from a lyrics file to the audio it should play, the other from an audio file to the
// lyrics chosen beside it. Where a test compares folderState() from before and after, it shows
// that the player left the folder as it was.
const QString kFixtures = QStringLiteral(SYLLABEAT_FIXTURES "/interchange/");

// What the folder holds: every name with its size and time of change.
std::map<QString, QString> folderState(const QString& folder) {
    // Hidden files and subfolders count too, so a stray temporary file would show. The time in
    // milliseconds reveals a file rewritten at the same size. Subfolders are not entered.
    std::map<QString, QString> state;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot))
        state[info.fileName()] =
            QString::number(info.size()) + QLatin1Char(' ') + info.lastModified().toString(Qt::ISODateWithMs);
    return state;
}

class PlayerFormatsTest : public PlayerWindowTest {
protected:
    // The new name may carry another type than the fixture, as when a .kar is copied to song.mid.
    // QFile::copy does not overwrite, so a name can be used once per test.
    void copyFixture(const QString& fixture, const QString& name) {
        ASSERT_TRUE(QFile::copy(kFixtures + fixture, path(name))) << fixture.toStdString();
    }
    void audio(const QString& name) { writeBytes(name, "not decoded by the fake player"); }
    QString message() const { return window->wmpPlayer->messageText(); }
};

// One row of the table. For UltraStarNamesItsAudio the folder holds song.txt, song.mp3 and
// SUN.MP3, and SUN.MP3 must play: the name inside the file goes before the file of the same stem.
struct FormatCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    const char* fixture;
    const char* name;                     // the fixture's name in the folder, what the file box gets
    std::vector<const char*> audioFiles;  // made beside it
    const char* audioTaken;               // the file the player plays
    const char* songname;
    const char* lyricsStart;  // how the box's text begins
};

// WithParamInterface and not TestWithParam, because the fixture already derives from Test and a
// second Test base would be ambiguous.
class PlayerFormatsTable : public PlayerFormatsTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PlayerFormatsTable, ShowsTheSongAndPlaysItsAudioWritingNothing) {
    const FormatCase& c = GetParam();
    copyFixture(QString::fromUtf8(c.fixture), QString::fromUtf8(c.name));
    for (const char* name : c.audioFiles) audio(QString::fromUtf8(name));
    // Taken after the song and its audio are in place, so any difference later comes from the
    // window.
    const auto before = folderState(dir.path());

    setFileBox(path(QString::fromUtf8(c.name)));
    EXPECT_EQ(window->lblSongname->text().toStdString(), c.songname);
    EXPECT_EQ(lyricsShown().rfind(c.lyricsStart, 0), 0u) << lyricsShown();
    EXPECT_EQ(window->fullScreen().lblFullLyrics->lyricsText(), lyricsShown());
    EXPECT_EQ(countCalls("play"), 0);  // the file box only shows the song

    clickPlay();
    // Compares the whole recorded call with its full path, so the letter case must be that of the
    // file on disk, as in SONG.WAV.
    EXPECT_TRUE(player.calls().contains(QStringLiteral("setFile ") + path(QString::fromUtf8(c.audioTaken))))
        << player.calls().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(countCalls("play"), 1);
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
    EXPECT_EQ(folderState(dir.path()), before);
}

// The rows cover audio of the same stem in another type or letter case, audio named inside the
// song with a fallback to the same stem when that is missing, and MIDI files that play themselves
// even with a song.mp3 beside them.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, PlayerFormatsTable,
    ::testing::Values(
        FormatCase{
            "LrcSameName", "lrc_line_without_word_tags.lrc", "song.lrc", {"song.mp3"}, "song.mp3", "Sun", "Hello"},
        FormatCase{"LrcOtherTypeAndCase",
                   "lrc_line_without_word_tags.lrc",
                   "song.lrc",
                   {"SONG.WAV"},
                   "SONG.WAV",
                   "Sun",
                   "Hello"},
        FormatCase{"UltraStarNamesItsAudio",
                   "ultrastar_gap_and_line_break.txt",
                   "song.txt",
                   {"song.mp3", "SUN.MP3"},
                   "SUN.MP3",
                   "Sun",
                   "Hello"},
        FormatCase{"UltraStarSameNameWhenTheNamedIsMissing",
                   "ultrastar_gap_and_line_break.txt",
                   "song.txt",
                   {"song.wma"},
                   "song.wma",
                   "Sun",
                   "Hello"},
        FormatCase{"JsonNamesItsAudio",
                   "json_tool_shape.json",
                   "song.json",
                   {"song.mp3", "demo.mp3"},
                   "demo.mp3",
                   "Sun",
                   "Hello"},
        FormatCase{
            "KarIsItsOwnAudio", "kar_type1_slash_backslash.kar", "song.kar", {}, "song.kar", "Sun Song", "Hello"},
        FormatCase{"MidIsItsOwnAudio",
                   "kar_type1_slash_backslash.kar",
                   "song.mid",
                   {"song.mp3"},
                   "song.mid",
                   "Sun Song",
                   "Hello"}),
    [](const ::testing::TestParamInfo<FormatCase>& p) { return std::string(p.param.what); });

TEST_F(PlayerFormatsTest, WithoutAudioTheLyricsShowAndTheMessageNamesTheFileLookedFor) {
    copyFixture(QStringLiteral("lrc_line_without_word_tags.lrc"), QStringLiteral("song.lrc"));
    const auto before = folderState(dir.path());
    setFileBox(path(QStringLiteral("song.lrc")));
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    // The message is there as soon as the file is named, before Play is pressed.
    EXPECT_TRUE(message().contains(QStringLiteral("song.mp3"))) << message().toStdString();
    clickPlay();
    // Not even setFile is called, so the player is never given a file that does not exist.
    EXPECT_EQ(countCalls("setFile"), 0);
    EXPECT_EQ(countCalls("play"), 0);
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_TRUE(
        message().startsWith(QStringLiteral("No audio file was found for song.lrc: the player looked for "
                                            "song.mp3 (or .wav, .wma, .aif, .au, .mid) beside it.")))
        << message().toStdString();
    EXPECT_EQ(folderState(dir.path()), before);
}

TEST_F(PlayerFormatsTest, AFormatThatNamesItsAudioSaysWhichItLookedFor) {
    // This fixture names demo.mp3, which is left out here, so the message must give that file's
    // full path and say that the song names it.
    copyFixture(QStringLiteral("json_tool_shape.json"), QStringLiteral("song.json"));
    setFileBox(path(QStringLiteral("song.json")));
    clickPlay();
    EXPECT_EQ(countCalls("play"), 0);
    EXPECT_TRUE(message().contains(path(QStringLiteral("demo.mp3")) + QStringLiteral(", which it names")))
        << message().toStdString();
}

TEST_F(PlayerFormatsTest, AnUnreadableLyricsFileIsSaidAndNothingPlays) {
    copyFixture(QStringLiteral("json_wrong_shape.json"), QStringLiteral("song.json"));
    // Audio of the same stem is present, so the silence comes from the unreadable lyrics and not
    // from missing audio.
    audio(QStringLiteral("song.mp3"));
    const auto before = folderState(dir.path());
    setFileBox(path(QStringLiteral("song.json")));
    clickPlay();
    EXPECT_EQ(countCalls("play"), 0);
    EXPECT_TRUE(lyricsShown().empty());
    EXPECT_TRUE(message().startsWith(QStringLiteral("song.json could not be read: "))) << message().toStdString();
    EXPECT_TRUE(message().endsWith(QStringLiteral("Nothing was played; choose another file.")));
    EXPECT_EQ(folderState(dir.path()), before);
}

// One row: the files laid beside song.mp3, in the order they are made, then the title and the
// message expected.
struct BesideCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> beside;  // fixture (or "" for a lyrics file), name
    const char* songname;
    const char* note;  // "" for none
};

class PlayerBesideTable : public PlayerFormatsTest, public ::testing::WithParamInterface<BesideCase> {};

TEST_P(PlayerBesideTable, AnAudioFileAloneTakesTheFirstLyricsBesideIt) {
    const BesideCase& c = GetParam();
    audio(QStringLiteral("song.mp3"));
    for (const auto& [fixture, name] : c.beside) {
        // An empty fixture name means a lyrics file written here. Its title "Own" tells it from
        // the fixtures' titles.
        if (*fixture == '\0') {
            SongFile lyrics;
            lyrics.songname = "Own";
            writeLyrics(QString::fromUtf8(name), lyrics);
        } else {
            copyFixture(QString::fromUtf8(fixture), QString::fromUtf8(name));
        }
    }
    const auto before = folderState(dir.path());
    setFileBox(path(QStringLiteral("song.mp3")));
    clickPlay();
    EXPECT_EQ(window->lblSongname->text().toStdString(), c.songname);
    EXPECT_TRUE(player.calls().contains(QStringLiteral("setFile ") + path(QStringLiteral("song.mp3"))));
    EXPECT_EQ(countCalls("play"), 1);
    // An empty note asks for no message at all: with a single candidate there is no choice to
    // explain.
    if (*c.note == '\0')
        EXPECT_TRUE(message().isEmpty()) << message().toStdString();
    else
        EXPECT_EQ(message().toStdString(), c.note);
    EXPECT_EQ(folderState(dir.path()), before);
}

// The files are made in another order than they are preferred: song.lrc is written before
// song.txt, yet song.txt is shown. In the last row song.txt holds LRC text, so song.json is shown,
// though the message still lists both. The title "Sun" fits either file there, and only the
// message tells which was taken.
INSTANTIATE_TEST_SUITE_P(
    LyricsBeside, PlayerBesideTable,
    ::testing::Values(
        BesideCase{"LrcAlone", {{"lrc_line_without_word_tags.lrc", "song.lrc"}}, "Sun", ""},
        BesideCase{"LetterCaseIgnored", {{"json_tool_shape.json", "Song.JSON"}}, "Sun", ""},
        BesideCase{"UltraStarBeforeLrcAndJson",
                   {{"lrc_line_without_word_tags.lrc", "song.lrc"},
                    {"ultrastar_duet.txt", "song.txt"},
                    {"json_tool_shape.json", "song.json"}},
                   "Duet",
                   "song.mp3 has song.txt, song.lrc and song.json beside it; the player shows song.txt."},
        BesideCase{"KarBeforeLrc",
                   {{"lrc_line_without_word_tags.lrc", "song.lrc"}, {"kar_type1_slash_backslash.kar", "song.kar"}},
                   "Sun Song",
                   "song.mp3 has both song.kar and song.lrc beside it; the player shows song.kar."},
        BesideCase{"LyricsFileFirst",
                   {{"", "song.sbt"}, {"lrc_line_without_word_tags.lrc", "song.lrc"}},
                   "Own",
                   "song.mp3 has both song.sbt and song.lrc beside it; the player shows the lyrics file song.sbt."},
        BesideCase{"ATxtThatIsNoUltraStarIsPassedOver",
                   {{"lrc_line_without_word_tags.lrc", "song.txt"}, {"json_tool_shape.json", "song.json"}},
                   "Sun",
                   "song.mp3 has both song.txt and song.json beside it; the player shows song.json."}),
    [](const ::testing::TestParamInfo<BesideCase>& p) { return std::string(p.param.what); });

TEST_F(PlayerFormatsTest, ADuetShowsBothSingersInTimeOrder) {
    copyFixture(QStringLiteral("ultrastar_duet.txt"), QStringLiteral("duet.txt"));
    audio(QStringLiteral("duet.mp3"));
    setFileBox(path(QStringLiteral("duet.txt")));
    EXPECT_EQ(window->lblSongname->text(), "Duet");
    // P1 sings at beats 0 and 4, P2 at beat 2 in between: a line for each stretch.
    EXPECT_EQ(lyricsShown(), "Me\r\nYou\r\nfirst\r\n");
}

TEST_F(PlayerFormatsTest, TheHighlightSelectsEachLrcSyllableAtItsTime) {
    showActive();
    writeBytes(QStringLiteral("count.lrc"),
               "[ti:Count]\n[00:01.00]<00:01.00>One <00:02.00>two\n[00:03.00]<00:03.00>three <00:04.00>four\n");
    audio(QStringLiteral("count.mp3"));
    setFileBox(path(QStringLiteral("count.lrc")));
    // The tags are gone and the space after "One" stays, which sets the offsets below: "One " is 0
    // to 4, "two" with its line end 4 to 9, and "three " starts at 9.
    ASSERT_EQ(lyricsShown(), "One two\r\nthree four\r\n");
    clickPlay();
    ui::LyricsBox& box = *window->lblLyrics;
    const auto selected = [&](long start, long length) {
        // Polls while events are processed, since the highlight moves on its own after the clock
        // is set; it gives up after two seconds.
        return QTest::qWaitFor([&] { return box.selectionStart() == start && box.selectionLength() == length; }, 2000);
    };
    // The same times as the lyrics file of the highlight's own tests, so the same selections.
    QTest::qWait(30);
    EXPECT_EQ(box.selectionLength(), 0);
    // Syllables show 200 ms early, so the one timed at 1.0 s is due at 0.8 s, and those at 2.0 and
    // 3.0 s at 1.8 and 2.8 s.
    player.setClock(0.8);
    EXPECT_TRUE(selected(0, 4));
    player.setClock(1.8);
    // Five characters: "two" and the \r\n that closes its line.
    EXPECT_TRUE(selected(4, 5));
    player.setClock(2.8);
    EXPECT_TRUE(selected(9, 6));
    // The text document counts a line end as one character and the lyrics as two, so offset 9 is
    // document position 8. Reading the selected text shows that the conversion hit the right word.
    EXPECT_EQ(box.textCursor().selectedText(), "three ");
}

}  // namespace
}  // namespace syllabeat::testing
