// The title-only and the full load: which audio file, which lyrics file, what is shown.
#include <QDir>

#include "player/audio_choice.h"
#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

// Each name goes through both classifiers, so a row also proves that the other one says no. The
// dot belongs to the match: ".AU" is playable while "au" and "mp3" are not. Only the very end
// counts, so "a.sbt.txt" is no lyrics file.
TEST(AudioChoice, TheTypeIsTheNamesEndInUpperCase) {
    struct Case {
        const char* name;
        bool playable;
        bool lyrics;
    };
    const Case cases[] = {
        {"a.mp3", true, false}, {"a.WAV", true, false},   {"a.Mid", true, false},      {"a.aif", true, false},
        {"a.wma", true, false}, {"a.au", true, false},    {".AU", true, false},        {"a.sbt", false, true},
        {"a.SBT", false, true}, {"a.aiff", false, false}, {"a.mp4", false, false},     {"au", false, false},
        {"mp3", false, false},  {"a.kar", true, false},   {"a.sbt.txt", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(player::isPlayableAudioName(QString::fromLatin1(c.name)), c.playable);
        EXPECT_EQ(player::isLyricsFileName(QString::fromLatin1(c.name)), c.lyrics);
    }
}

// Setting the file box runs the title-only load, which finds demo.sbt from demo.mp3 and shows it.
// Play then runs the full load, which hands the audio to the component.
TEST_F(PlayerWindowTest, AudioNameWithLyricsBesideItShowsThenPlaysThatAudio) {
    writeLyrics("demo.sbt");
    const QString audio = path("demo.mp3");
    setFileBox(audio);
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    EXPECT_EQ(lyricsShown(), "Hello\r\n");
    EXPECT_EQ(countCalls("setFile"), 0);

    player.clearCalls();
    clickPlay();
    // Comparing the whole list fixes the order too: the file must be set before play, with no
    // other call around them.
    EXPECT_EQ(player.calls(), (QStringList{"setFile " + audio, "play"}));
    EXPECT_EQ(player.playState(), media::kPlaying);
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
    EXPECT_EQ(window->windowTitle(), "Syllabeat - Sun");
    EXPECT_TRUE(window->highlight().running());
    // No wait lies between the click and this check, so the loop has not taken its first step; the
    // highlight tests see Current at 1 once events have run.
    EXPECT_EQ(window->Current, 0);
}

// The audio name is the lyrics file's base name plus the tag as its type. A file on disk that
// differs only in case gives its own spelling, so tag MP3 beside demo.mp3 yields demo.mp3. With no
// such file the built name, such as demo.WAV, is set all the same.
TEST_F(PlayerWindowTest, LyricsFileTagNamesTheAudioFile) {
    struct Case {
        const char* tag;
        const char* existingAudio;  // "" when no audio file lies beside it
        const char* audioSet;
    };
    const Case cases[] = {
        {"WAV", "", "demo.WAV"},         {"SBT", "", "demo.MP3"},  // the neutral tag stands for MP3
        {"MP3", "demo.mp3", "demo.mp3"},  // the built name matches the file without regard to case
        {"WMA", "demo.wma", "demo.wma"}, {"MID", "demo.MID", "demo.MID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        QTemporaryDir songs;
        SongFile song;
        song.tag = c.tag;
        const QString lyricsFile = songs.filePath("demo.sbt");
        // The fixture's writers work in dir, so the case's folder stands in for it while they run.
        // The second swap must come before songs.filePath is used below, or the expected path
        // would name the fixture's folder.
        std::swap(dir, songs);  // write into this case's folder
        writeLyrics("demo.sbt", song);
        if (*c.existingAudio) writeBytes(c.existingAudio, "audio");
        std::swap(dir, songs);
        setFileBox(lyricsFile);
        // Drops the calls that the change of the file box made, so that the first call left is the
        // full load's.
        player.clearCalls();
        clickPlay();
        ASSERT_FALSE(player.calls().isEmpty());
        EXPECT_EQ(player.calls().first(), "setFile " + songs.filePath(c.audioSet));
        EXPECT_EQ(countCalls("play"), 1);
        // A click on Play pauses a song that is playing, so each case ends with the component
        // stopped.
        window->cmdStop->click();
    }
}

// The lyrics name comes from replacing the last three characters with "sbt": demo.mp3 becomes
// demo.sbt, but demo.au loses ".au" and becomes demosbt. The audio name itself is passed on
// unchanged.
TEST_F(PlayerWindowTest, AuNameReadsTheLyricsFileWithoutItsDot) {
    writeLyrics("demosbt");  // the dot is among the three characters replaced
    setFileBox(path("demo.au"));
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    player.clearCalls();
    clickPlay();
    EXPECT_EQ(player.calls(), (QStringList{"setFile " + path("demo.au"), "play"}));
}

// demo.txt leads to demo.sbt by the same exchange of three characters. The full load does check
// the type, and on an unlisted one it empties both lyrics boxes but leaves the song's labels
// alone.
TEST_F(PlayerWindowTest, UnlistedTypeShowsTheLyricsButPlayEmptiesThemAndPlaysNothing) {
    writeLyrics("demo.sbt");
    setFileBox(path("demo.txt"));
    EXPECT_EQ(lyricsShown(), "Hello\r\n");  // the title-only load checks no type
    player.clearCalls();
    clickPlay();
    EXPECT_TRUE(lyricsShown().empty());
    EXPECT_TRUE(window->fullScreen().lblFullLyrics->lyricsText().empty());
    EXPECT_EQ(countCalls("setFile"), 0);
    EXPECT_EQ(countCalls("play"), 0);
    EXPECT_EQ(window->lblSongname->text(), "Sun");  // not read, not emptied
    // Nothing plays, so the button offers Play.
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_FALSE(window->highlight().running());
}

struct NotFoundCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* fileBox;      // within the folder
    const char* lyricsBytes;  // written to demo.sbt when not null
    bool folder = false;      // the file box names a folder
};

class FileNotFound : public PlayerWindowTest, public ::testing::WithParamInterface<NotFoundCase> {};

// Covers lyrics that are absent, cut short or really a folder; all end in the same message.
// Loading a good song first gives the labels and the lyrics something to lose, so finding them
// empty proves that the failed load cleared them.
TEST_P(FileNotFound, ShowsFileNotFoundAndNeverPlays) {
    const NotFoundCase& c = GetParam();
    // An earlier song on screen: its caption and table stay.
    writeLyrics("earlier.sbt");
    setFileBox(path("earlier.sbt"));
    if (c.lyricsBytes) writeBytes("demo.sbt", c.lyricsBytes);
    if (c.folder) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(c.fileBox));
    }

    setFileBox(path(c.fileBox));
    EXPECT_EQ(window->lblSongname->text(), "File not found!");
    for (QLabel* label : {window->lblCYear, window->lblAuthor, window->lblWriter}) EXPECT_EQ(label->text(), "");
    EXPECT_EQ(window->windowTitle(), "Syllabeat - Sun");
    EXPECT_TRUE(lyricsShown().empty());

    player.clearCalls();
    clickPlay();
    EXPECT_EQ(window->lblSongname->text(), "File not found!");
    // Only play is counted, because for an audio name such as demo.mp3 the full load still sets
    // the file on the component.
    EXPECT_EQ(countCalls("play"), 0);
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_FALSE(window->highlight().running());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileNotFound,
                         ::testing::Values(NotFoundCase{"missing_lyrics_of_an_mp3", "demo.mp3", nullptr},
                                           NotFoundCase{"missing_sbt", "demo.sbt", nullptr},
                                           NotFoundCase{"ends_inside_songname", "demo.sbt", "MP3Half a na"},
                                           NotFoundCase{"folder_named_like_lyrics", "sub.sbt", nullptr, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A file of zero bytes gets its own message instead of "File not found!". The message spells the
// name as it is on disk, so typing e0.sbt with E0.SBT there shows E0.SBT.
TEST_F(PlayerWindowTest, AnEmptyLyricsFileIsSaidToBeEmptyAndNothingPlays) {
    struct Case {
        const char* fileBox;  // within the folder
        const char* emptyFile;
        const char* shown;
    };
    const Case cases[] = {
        {"e0.sbt", "e0.sbt", "The lyrics file e0.sbt is empty."},
        {"e0.mp3", "e0.sbt", "The lyrics file e0.sbt is empty."},  // an audio name with its empty lyrics beside
        {"e0.sbt", "E0.SBT", "The lyrics file E0.SBT is empty."},  // matched without regard to case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileBox) + " " + c.emptyFile);
        QTemporaryDir songs;
        // A fresh folder for each case keeps the e0.sbt of an earlier row from lying beside E0.SBT
        // and being matched in its place.
        std::swap(dir, songs);
        writeLyrics("earlier.sbt");
        writeBytes(c.emptyFile, "");
        setFileBox(path("earlier.sbt"));
        setFileBox(path(c.fileBox));
        EXPECT_EQ(window->lblSongname->text(), c.shown);
        for (QLabel* label : {window->lblCYear, window->lblAuthor, window->lblWriter}) EXPECT_EQ(label->text(), "");
        EXPECT_TRUE(lyricsShown().empty());

        player.clearCalls();
        clickPlay();
        EXPECT_EQ(window->lblSongname->text(), c.shown);
        // No audio file is named by a tag the file does not have, so nothing else is said.
        EXPECT_EQ(countCalls("setFile"), 0);
        EXPECT_EQ(countCalls("play"), 0);
        EXPECT_EQ(window->wmpPlayer->lineText(), "");
        EXPECT_EQ(window->cmdStart->text(), "&Play");
        EXPECT_FALSE(window->highlight().running());
        // Gives the fixture its own folder back before songs goes out of scope and deletes the
        // case's. The checks above are EXPECTs, which do not return on failure, so this line is
        // still reached.
        std::swap(dir, songs);
    }
}

// The lower edge of the rule above: one byte is enough to escape the "is empty" message, yet too
// little even for the three-letter tag.
TEST_F(PlayerWindowTest, ALyricsFileOfOneByteIsNotEmptyButHoldsNoSong) {
    writeBytes("short.sbt", "M");
    setFileBox(path("short.sbt"));
    EXPECT_EQ(window->lblSongname->text(), "File not found!");
}

TEST_F(PlayerWindowTest, TheBarShowsTheLoadedSongsLengthUntilTheComponentHoldsIt) {
    // pcm16.wav holds 3.0 s; the component still holds an earlier song of 100 s.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav"), path("demo.wav")));
    SongFile song;
    // The tag makes demo.sbt name demo.wav, whose length the bar can then read before anything is
    // played.
    song.tag = "WAV";
    writeLyrics("demo.sbt", song);
    // Set directly on the component, past the window, so that it holds a different file from the
    // song in the file box.
    ASSERT_TRUE(player.setFile(path("earlier.mp3")).ok());
    player.setDuration(100.0);
    auto* total = window->wmpPlayer->findChild<QLabel*>("lblTotal");

    setFileBox(path("demo.sbt"));
    EXPECT_EQ(total->text(), "0:03");
    setFileBox(path("missing.sbt"));  // no song: the component's own length again
    EXPECT_EQ(total->text(), "1:40");
    setFileBox(path("demo.sbt"));
    EXPECT_EQ(total->text(), "0:03");
    clickPlay();  // now the component holds it, and its length counts
    EXPECT_EQ(player.file(), path("demo.wav"));
    // The fake still reports 100 s after the new setFile, so 1:40 rather than 0:03 shows that the
    // length now comes from the component.
    EXPECT_EQ(total->text(), "1:40");
}

// Missing lyrics hold back play but not setFile; the exact list proves both.
TEST_F(PlayerWindowTest, MissingLyricsStillSetsTheAudioFileInAFullLoad) {
    const QString audio = path("song.mp3");
    setFileBox(audio);
    player.clearCalls();
    clickPlay();
    EXPECT_EQ(player.calls(), (QStringList{"setFile " + audio}));
    EXPECT_EQ(window->lblSongname->text(), "File not found!");
}

// "a.mp" has four characters, the longest text that is not looked up. The component is stopped and
// rewound, while the previous song's name and lyrics stay on screen. Play must not start that
// song, although it is still shown.
TEST_F(PlayerWindowTest, FourCharactersOrFewerOnlyResetTheCaption) {
    writeLyrics("demo.sbt");
    setFileBox(path("demo.sbt"));
    player.clearCalls();
    setFileBox("a.mp");
    EXPECT_EQ(window->windowTitle(), "Syllabeat");
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    EXPECT_EQ(lyricsShown(), "Hello\r\n");
    EXPECT_EQ(player.calls(), (QStringList{"stop", "setPosition 0"}));
    clickPlay();
    EXPECT_EQ(countCalls("play"), 0);
    // Characters, not bytes: four letters of two bytes each are still four.
    setFileBox(QString::fromUtf8("äöüß"));
    EXPECT_EQ(window->windowTitle(), "Syllabeat");
}

TEST_F(PlayerWindowTest, TypingStopsAndLoadsAfterEveryCharacter) {
    writeLyrics("demo.sbt");
    const QString file = path("demo.sbt");
    // The window must be active, or focusWidget below would not return the file box.
    showActive();
    setFileBox(file);
    clickPlay();
    ASSERT_EQ(player.playState(), media::kPlaying);
    window->txtFile->clear();
    // Clearing the box is a text change of its own, so the log is emptied after it; otherwise the
    // count of stops would be off.
    player.clearCalls();
    window->txtFile->setFocus();
    QTest::keyClicks(window->txtFile, file);
    EXPECT_EQ(countCalls("stop"), file.size());  // one per character
    EXPECT_EQ(countCalls("play"), 0);
    EXPECT_EQ(player.playState(), media::kStopped);
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    EXPECT_EQ(window->txtFile->text(), file);
    EXPECT_EQ(QApplication::focusWidget(), window->txtFile);  // the file box keeps the focus
    EXPECT_EQ(window->cmdStart->text(), "&Play");
}

// A header without syllables still counts as a song, unlike a file cut off inside its header: it
// plays and the highlight loop runs.
TEST_F(PlayerWindowTest, LyricsFileWithoutRecordsShowsTheHeaderAndStillPlays) {
    SongFile song;
    song.syllables.clear();
    writeLyrics("quiet.sbt", song);
    setFileBox(path("quiet.sbt"));
    EXPECT_EQ(window->lblSongname->text(), "Sun");
    EXPECT_TRUE(lyricsShown().empty());
    clickPlay();
    EXPECT_EQ(countCalls("play"), 1);
    EXPECT_TRUE(window->highlight().running());
}

// A load writes only its own slots and does not clear the rest, so "c" and "d" remain in slots 3
// and 4, counted from 1. A filled slot is therefore no sign that it belongs to the current song.
TEST_F(PlayerWindowTest, AShorterSongLeavesTheLongerSongsLaterSlots) {
    SongFile longer;
    longer.syllables = {{"a", 100}, {"b", 200}, {"c", 300}, {"d", 400}};
    writeLyrics("long.sbt", longer);
    setFileBox(path("long.sbt"));
    writeLyrics("short.sbt");
    setFileBox(path("short.sbt"));
    EXPECT_EQ(lyricsShown(), "Hello\r\n");
    EXPECT_EQ(lyrics::AsText(*window->sylls().TextAt(3)), "c");
    EXPECT_EQ(lyrics::AsText(*window->sylls().TextAt(4)), "d");
}

// fullScreenIfMade gives null until the window exists, so this also shows that the window is there
// after a title-only load, with its text ready before it is first shown.
TEST_F(PlayerWindowTest, LoadsWriteTheFullScreenBoxEvenWhileItIsHidden) {
    writeLyrics("demo.sbt");
    setFileBox(path("demo.sbt"));
    ASSERT_NE(window->fullScreenIfMade(), nullptr);
    EXPECT_FALSE(window->fullScreenIfMade()->isVisible());
    EXPECT_EQ(window->fullScreenIfMade()->lblFullLyrics->lyricsText(), "Hello\r\n");
}

TEST_F(PlayerWindowTest, HeaderInTheCodePageShowsAsUnicode) {
    SongFile song;
    // In Windows-1252 the euro sign is byte 0x80, a control character in Latin-1, so it tells the
    // two code pages apart where é (0xE9 in both) could not.
    song.songname = "Caf\xC3\xA9 \xE2\x82\xAC";  // é and the euro sign: the file is Windows-1252
    writeLyrics("demo.sbt", song);
    setFileBox(path("demo.sbt"));
    EXPECT_EQ(window->lblSongname->text(), QString::fromUtf8("Café €"));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Syllabeat - Café €"));
}

// The button must follow the result of play, not the click: after a refusal it still offers Play,
// and the lyrics stay for another try.
TEST_F(PlayerWindowTest, AFailedPlayLeavesTheButtonOfferingPlay) {
    writeLyrics("demo.sbt");
    setFileBox(path("demo.sbt"));
    player.failPlayWith = "cannot open demo.MP3: no such file";
    clickPlay();
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_EQ(lyricsShown(), "Hello\r\n");
}

}  // namespace
}  // namespace syllabeat::testing
