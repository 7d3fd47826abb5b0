// The load at each opening: the player's file box, the lyrics file beside the audio file,
// its tag, header and records.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;

// The argument order of lyricsBytes is tag, song name, year, author, writer, then the records as
// text and time cell; the header test below ties these to their boxes. The second text carries its
// own line break.
const std::string kSun = lyricsBytes("WAV", "Sun", "2005", "Band", "Me", {{"Hel", " 800 "}, {"lo\r\n", " 950 "}});

// One opening: the lyrics file to write, the name in the player's box, and what the file box and
// the neutral box must show afterwards.
struct TagCase {
    const char* name;
    const char* lyricsFile;  // written in the fixture's folder
    std::string bytes;
    const char* playerBox;  // relative to the folder
    const char* fileBox;    // what txtFile shows after the load, relative to the folder
    bool neutral;
};

class EditorLoadTag : public ::testing::TestWithParam<TagCase> {};

// The lyrics file is written first because the load happens while the window opens.
TEST_P(EditorLoadTag, TheTagNamesTheAudioFileOrTicksTheNeutralBox) {
    const TagCase& c = GetParam();
    EditorFixture editor;
    editor.writeFile(QString::fromUtf8(c.lyricsFile), c.bytes);
    editor::EditorWindow& window = editor.open(editor.path(QString::fromUtf8(c.playerBox)));
    EXPECT_EQ(window.txtFile->text(), editor.path(QString::fromUtf8(c.fileBox)));
    EXPECT_EQ(window.chkIndep->isChecked(), c.neutral);
    // The song name and the one entry prove that the lyrics file was found and read. In
    // UpperCaseLyricsFileName the two checks above would also hold without a file: the box keeps
    // song.mp3 and the neutral box stays unticked.
    EXPECT_EQ(window.txtSongname->text(), QStringLiteral("Sun"));
    EXPECT_EQ(window.lstSylls->count(), 1);
}

// The tag takes the place of the last three characters, in lower case: WAV turns song.sbt into
// song.wav. That is why demo.au belongs to a lyrics file called demosbt: ".au" is exchanged for
// "sbt", and the tag ".AU" leads back to demo.au. An SBT tag in either case names no audio type,
// so the box keeps the player's name and the neutral box is ticked.
INSTANTIATE_TEST_SUITE_P(
    Tags, EditorLoadTag,
    ::testing::Values(TagCase{"Mp3FromTheLyricsFile", "song.sbt", lyricsBytes("MP3", "Sun", "", "", "", {{"a", " 1 "}}),
                              "song.sbt", "song.mp3", false},
                      TagCase{"WavFromTheLyricsFile", "song.sbt", lyricsBytes("WAV", "Sun", "", "", "", {{"a", " 1 "}}),
                              "song.sbt", "song.wav", false},
                      TagCase{"TagReplacesTheAudioExtension", "song.sbt",
                              lyricsBytes("MID", "Sun", "", "", "", {{"a", " 1 "}}), "song.mp3", "song.mid", false},
                      TagCase{"LowerCaseTag", "song.sbt", lyricsBytes("wma", "Sun", "", "", "", {{"a", " 1 "}}),
                              "song.sbt", "song.wma", false},
                      TagCase{"NeutralUpperCase", "song.sbt", lyricsBytes("SBT", "Sun", "", "", "", {{"a", " 1 "}}),
                              "song.sbt", "song.sbt", true},
                      TagCase{"NeutralLowerCase", "song.sbt", lyricsBytes("sbt", "Sun", "", "", "", {{"a", " 1 "}}),
                              "song.sbt", "song.sbt", true},
                      TagCase{"NeutralKeepsAnAudioName", "song.sbt",
                              lyricsBytes("SBT", "Sun", "", "", "", {{"a", " 1 "}}), "song.mp3", "song.mp3", true},
                      TagCase{"DotTagFromATwoLetterExtension", "demosbt",
                              lyricsBytes(".AU", "Sun", "", "", "", {{"a", " 1 "}}), "demo.au", "demo.au", false},
                      // The lyrics file's name in another case than the one built ("sbt"): found all the same.
                      TagCase{"UpperCaseLyricsFileName", "song.SBT",
                              lyricsBytes("MP3", "Sun", "", "", "", {{"a", " 1 "}}), "song.mp3", "song.mp3", false}),
    [](const ::testing::TestParamInfo<TagCase>& param) { return std::string(param.param.name); });

TEST(EditorLoad, FillsTheHeaderBoxesAndOneFullEntryPerRecord) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("sun.sbt"), kSun);
    // The player's box names the lyrics file itself here. With the tag WAV the load still reads
    // the same file.
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("sun.sbt")));
    EXPECT_EQ(window.txtSongname->text(), QStringLiteral("Sun"));
    EXPECT_EQ(window.txtCYear->text(), QStringLiteral("2005"));
    EXPECT_EQ(window.txtAuthor->text(), QStringLiteral("Band"));
    EXPECT_EQ(window.txtWriter->text(), QStringLiteral("Me"));
    // An entry is the text, two tabs, the time and " ms". The line break of "lo" stays in front of
    // the tabs, so the entry spans two lines.
    EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("Hel\t\t800 ms"), QStringLiteral("lo\r\n\t\t950 ms")}));
    // Table slots count from 1 and list rows from 0, so slot 1 belongs to the first entry.
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(800));
    EXPECT_EQ(editor.textOf(2), "lo\r\n");
    EXPECT_EQ(window.passState(), editor::PassState::Ready);
    // A load selects no entry; -1 stands for none.
    EXPECT_EQ(window.selectedEntry(), -1);
}

TEST(EditorLoad, EntriesShowTheWholeMillisecondsAndCellsThatAreNoNumber) {
    EditorFixture editor;
    // The cells cover the ways a time can be stored: 1500.75 is cut to 1500, not rounded to 1501;
    // an empty cell shows neither tabs nor "ms"; "12x" is shown as it stands; "2000" needs no
    // spaces around it. The single byte E9 must come out as é, so the text is read one byte to a
    // character and not as UTF-8.
    editor.writeFile(QStringLiteral("t.sbt"),
                     lyricsBytes("MP3", "", "", "", "",
                                 {{"a", " 1500.75 "}, {"b", ""}, {"c", "12x"}, {"d", "2000"}, {"\xE9", " 3 "}}));
    editor.open(editor.path(QStringLiteral("t.mp3")));
    EXPECT_EQ(editor.entries(),
              (QStringList{QStringLiteral("a\t\t1500 ms"), QStringLiteral("b"), QStringLiteral("c\t\t12x ms"),
                           QStringLiteral("d\t\t2000 ms"), QStringLiteral("é\t\t3 ms")}));
}

TEST(EditorLoad, QuotesAroundThePlayersFileNameAreRemoved) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("sun.sbt"), kSun);
    // The quotes must be gone before the lyrics file's name is built as well, or sun.sbt would not
    // be found and the list would stay empty.
    editor::EditorWindow& window =
        editor.open(QLatin1Char('"') + editor.path(QStringLiteral("sun.wav")) + QLatin1Char('"'));
    EXPECT_EQ(window.txtFile->text(), editor.path(QStringLiteral("sun.wav")));
    EXPECT_EQ(window.lstSylls->count(), 2);
}

// Without a name there is no lyrics file to look for, so the boxes and the list stay empty.
TEST(EditorLoad, AnEmptyPlayerBoxLeavesEverythingEmpty) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open(QString());
    EXPECT_EQ(window.txtFile->text(), QString());
    EXPECT_EQ(window.lstSylls->count(), 0);
    EXPECT_EQ(window.txtSongname->text(), QString());
}

// A missing, empty or cut-off lyrics file gives what it holds; the load writes nothing and the
// file box keeps naming the audio file.
TEST(EditorLoad, NoEmptyOrCutOffLyricsFileKeepsTheAudioFileName) {
    // The files get longer from case to case, each ending in a different part of the format. In
    // "MP3Su" three bytes go to the tag and the rest is an unfinished song name, of which the last
    // byte is dropped: "S".
    const struct {
        const char* name;
        // An empty optional and an empty string are different cases: no file at all, and a file of
        // zero bytes.
        std::optional<std::string> bytes;  // nothing: no file
        const char* songname;
        int entries;
    } cases[] = {
        {"missing", std::nullopt, "", 0},
        {"empty", std::string(), "", 0},
        {"cut inside the tag", std::string("MP"), "", 0},
        {"cut inside the song name", std::string("MP3Su"), "S", 0},
        {"header only", lyricsBytes("MP3", "Sun", "", "", "", {}), "Sun", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        if (c.bytes) editor.writeFile(QStringLiteral("song.sbt"), *c.bytes);
        editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
        EXPECT_EQ(window.txtFile->text(), editor.path(QStringLiteral("song.mp3")));
        EXPECT_EQ(window.txtSongname->text(), QString::fromLatin1(c.songname));
        // The year is empty in the last case too, because its header holds an empty year.
        EXPECT_EQ(window.txtCYear->text(), QString());
        EXPECT_EQ(window.lstSylls->count(), c.entries);
        EXPECT_FALSE(window.chkIndep->isChecked());
        // The file must exist afterwards exactly when the case wrote it, so the load neither
        // creates nor removes one.
        EXPECT_EQ(QFileInfo::exists(editor.path(QStringLiteral("song.sbt"))), c.bytes.has_value());
        if (c.bytes) {
            EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), *c.bytes);
        }
    }
}

// Opening the editor on a song without lyrics makes no file, neither when the window closes
// by Cancel nor by the close box: only Save & Exit writes one.
TEST(EditorLoad, OpeningAndClosingWithoutSavingMakesNoLyricsFile) {
    // Both ways out are tried on a window without changes, so neither may be held up by a question
    // about discarding them.
    const struct {
        const char* name;
        std::function<void(editor::EditorWindow&)> close;
    } cases[] = {
        {"Cancel", [](editor::EditorWindow& window) { window.cmdCancel->click(); }},
        {"close box", [](editor::EditorWindow& window) { window.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
        c.close(window);
        EXPECT_FALSE(window.isVisible());
        // The whole folder is listed, hidden files included, so a file under some other name would
        // be noticed too.
        EXPECT_EQ(QDir(editor.path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

TEST(EditorLoad, TheTimingCountersSurviveClosingAndReopening) {
    EditorFixture editor;
    editor::EditorWindow& first = editor.open();
    // Three syllables fill slots 1 to 3. The next song has one record, so "b" and "c" are what
    // could be left over.
    for (const char* s : {"a", "b", "c"}) {
        first.txtSyll->setText(QLatin1String(s));
        first.cmdAdd->click();
    }
    // The counters are set by hand to values that a fresh start would not have, in place of
    // running a pass.
    editor.state.SylPos = 2;
    editor.state.songpos = 1.25;
    first.cancel();
    editor.writeFile(QStringLiteral("one.sbt"), lyricsBytes("MP3", "", "", "", "", {{"x", " 5 "}}));
    editor::EditorWindow& second = editor.open(editor.path(QStringLiteral("one.mp3")));
    EXPECT_EQ(second.lstSylls->count(), 1);
    EXPECT_EQ(editor.textOf(1), "x");
    EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(5));
    // The slots above the records read are as empty as at the start of the run.
    EXPECT_EQ(editor.textOf(2), "");
    EXPECT_TRUE(editor.timeOf(2).isEmpty());
    // SylPos keeps its 2 although the new list has one entry; the load clears the table but not
    // the counters.
    EXPECT_EQ(editor.state.SylPos, 2);
    EXPECT_EQ(editor.state.songpos, 1.25);
    EXPECT_EQ(second.passState(), editor::PassState::Ready);
}

// Syllables that are added but never timed for this song are saved untimed, whatever an
// earlier song of the same run left in the table.
TEST(EditorLoad, ASecondSongGetsNoTimesFromTheFirst) {
    // The first song times five slots and the second uses four, so w, x, y and z all land in slots
    // that held times, 100 to 400. A pass stopped after two presses must leave y and z with empty
    // cells, not 300 and 400.
    EditorFixture editor;
    editor.writeFile(QStringLiteral("first.sbt"),
                     lyricsBytes("MP3", "First", "", "", "",
                                 {{"a", " 100 "}, {"b", " 200 "}, {"c", " 300 "}, {"d", " 400 "}, {"e", " 500 "}}));
    editor::EditorWindow& first = editor.open(editor.path(QStringLiteral("first.mp3")));
    ASSERT_EQ(first.lstSylls->count(), 5);
    first.cmdSave->click();
    ASSERT_FALSE(first.isVisible());

    // In the second case the window opens without a name, so no load for second.mp3 takes place;
    // the old times must be gone all the same.
    const struct {
        const char* name;
        bool emptyPlayerBox;  // the file box filled by hand after opening
    } cases[] = {{"named by the player", false}, {"named in the editor", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString audio = editor.path(QStringLiteral("second.mp3"));
        // The first case saves this file. Left in place, it could satisfy the comparison at the
        // end even if the second save wrote nothing.
        QFile::remove(editor.path(QStringLiteral("second.sbt")));
        editor::EditorWindow& second = editor.open(c.emptyPlayerBox ? QString() : audio);
        second.txtFile->setText(audio);
        for (const char* s : {"w", "x", "y", "z"}) {
            second.txtSyll->setText(QLatin1String(s));
            second.cmdAdd->click();
        }
        // The answer must be queued before the click, since the question is asked while the click
        // is handled.
        editor.boxes.queue(ui::MessageAnswer::Ok);  // the start confirmation
        second.cmdStart->click();
        // The player's clock is in seconds and the table in milliseconds: 1.5 becomes 1500 for w
        // and 2.25 becomes 2250 for x. In the second case the pass begins at w again, although the
        // one before it had moved on by two.
        for (const double seconds : {1.5, 2.25}) {
            editor.player.setClock(seconds);
            second.cmdNext->click();
        }
        second.cmdStart->click();  // Done
        second.cmdSave->click();
        // The tag comes from the extension of second.mp3, and the untimed syllables are written
        // with an empty cell.
        EXPECT_EQ(editor.readFile(QStringLiteral("second.sbt")),
                  lyricsBytes("MP3", "", "", "", "", {{"w", " 1500 "}, {"x", " 2250 "}, {"y", ""}, {"z", ""}}));
    }
}

}  // namespace
}  // namespace syllabeat::testing
