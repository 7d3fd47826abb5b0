// Save & Exit: the bytes written, what the lyrics tool reads back, and a save that fails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <nlohmann/json.hpp>
#include <sstream>

#include "commands.h"
#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;

// Fills the editor window, presses Save & Exit and compares the result on disk with a stored file,
// with the JSON the lyrics tool gives, or with the contents from before a save that failed. A good
// save closes the window without a message. A failed one shows a single critical message, keeps
// the window open with its contents and leaves the folder as it was. Times, and text that the
// boxes are not meant to supply, are put straight into the fixture's syllable table, which the
// save reads.
std::string fixtureBytes(const char* name) {
    QFile file(QStringLiteral(SYLLABEAT_FIXTURES "/lyrics/") + QLatin1String(name));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. A file that does not open fails the test and the reading goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

class EditorSave : public ::testing::Test {
protected:
    EditorSave() : window(editor.open()) {}
    // The example song, typed in and timed.
    void enterSun(const QString& audioFile) {
        window.txtFile->setText(audioFile);
        window.txtSongname->setText(QStringLiteral("Sun"));
        window.txtCYear->setText(QStringLiteral("2005"));
        window.txtAuthor->setText(QStringLiteral("Band"));
        window.txtWriter->setText(QStringLiteral("Me"));
        // %0D0A; is how a line break is written in the syllable box: the second syllable is stored
        // as "lo\r\n", as the JSON test reads back.
        for (const char* s : {"Hel", "lo%0D0A;"}) {
            window.txtSyll->setText(QLatin1String(s));
            window.cmdAdd->click();
        }
        // Slots count from 1. Setting the times here spares these tests a timing pass with the
        // player.
        editor.state.Sylls.SetTime(1, SlotValue::fromNumber(800));
        editor.state.Sylls.SetTime(2, SlotValue::fromNumber(950));
    }
    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST_F(EditorSave, WritesTheExampleSongByteForByteAndCloses) {
    enterSun(editor.path(QStringLiteral("demo.mp3")));
    window.cmdSave->click();
    // The lyrics file takes its name from the audio file, demo.mp3 giving demo.sbt in the same
    // folder.
    EXPECT_EQ(editor.readFile(QStringLiteral("demo.sbt")), fixtureBytes("example_song.sbt"));
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(editor.player.calls().contains(QStringLiteral("stop")));
}

TEST_F(EditorSave, TheLyricsToolReadsBackWhatWasSaved) {
    enterSun(editor.path(QStringLiteral("demo.mp3")));
    // Replaces the 950 set by enterSun with a time held as text; the tool must still give it back
    // as the number 1500.
    editor.state.Sylls.SetTime(2, SlotValue::fromText("1500"));  // typed in the edit dialog
    window.cmdSave->click();
    std::ostringstream out;
    std::ostringstream err;
    // Stops on a failed command, since parsing output that is not JSON would throw.
    ASSERT_EQ(lyricstool::jsonCommand(editor.path(QStringLiteral("demo.sbt")).toStdString(), out, err), 0) << err.str();
    const nlohmann::json document = nlohmann::json::parse(out.str());
    EXPECT_EQ(document["tag"], "MP3");
    EXPECT_EQ(document["songname"], "Sun");
    EXPECT_EQ(document["cyear"], "2005");
    EXPECT_EQ(document["author"], "Band");
    EXPECT_EQ(document["writer"], "Me");
    ASSERT_EQ(document["records"].size(), 2u);
    EXPECT_EQ(document["records"][0]["text"], "Hel");
    EXPECT_EQ(document["records"][0]["time"], 800);
    EXPECT_EQ(document["records"][1]["text"], "lo\r\n");
    EXPECT_EQ(document["records"][1]["time"], 1500);
}

TEST_F(EditorSave, TheTagIsNeutralWhenTickedOrWhenTheFileBoxNamesTheLyricsFile) {
    // The expected names and tags follow from the last three characters of the file box. For c.wma
    // these are "wma", giving c.sbt and WMA; for d.au they are ".au", giving dsbt and the tag .AU.
    // The ticked box in the first row makes the tag SBT although the audio file is a wav.
    const struct {
        const char* audio;
        bool ticked;
        const char* lyricsFile;
        const char* tag;
    } cases[] = {
        {"a.wav", true, "a.sbt", "SBT"},
        {"b.sbt", false, "b.sbt", "SBT"},
        {"c.wma", false, "c.sbt", "WMA"},
        {"d.au", false, "dsbt", ".AU"},
    };
    for (const auto& c : cases) {
        // The windows share one fixture folder, so each row uses a different file name and cannot
        // read what another row saved.
        editor::EditorWindow& fresh = editor.open();
        fresh.txtFile->setText(editor.path(QLatin1String(c.audio)));
        fresh.chkIndep->setChecked(c.ticked);
        fresh.cmdSave->click();
        EXPECT_EQ(editor.readFile(QLatin1String(c.lyricsFile)).substr(0, 3), c.tag) << c.audio;
    }
}

TEST_F(EditorSave, AFailedSaveShowsOneMessageAndKeepsTheWindowAndItsContents) {
    const struct {
        const char* name;
        QString fileBox;
        // May hold half of a UTF-16 surrogate pair, such as 0xD83C alone, which has no UTF-8 form.
        QString songname;
        std::string syllable;  // put straight into slot 1 when not empty
        QString headline;
        const char* detailMentions;
    } cases[] = {
        {"empty file box", QString(), QStringLiteral("Sun"), "", QStringLiteral("Please fill ALL the fields !"),
         "Opening the file"},
        {"folder that does not exist", QStringLiteral("/no/such/folder/song.mp3"), QStringLiteral("Sun"), "",
         QStringLiteral("The folder \"/no/such/folder\" does not exist."), "Opening the file"},
        {"half a character in a header box", QStringLiteral("@/song.mp3"),
         QStringLiteral("S") + QChar(0xD83C) + QStringLiteral("n"), "",
         QStringLiteral("The song's name holds U+D83C, which a lyrics file cannot store. Change it and save again."),
         "The song's name holds"},
        {"separator in the song's name", QStringLiteral("@/song.mp3"), QStringLiteral("S\x11n"), "",
         QStringLiteral("The song's name holds the field separator (the character U+0011), which a lyrics file "
                        "cannot store. Nothing was saved."),
         "The song's name"},
        {"separator in a syllable", QStringLiteral("@/song.mp3"), QStringLiteral("Sun"), "a\x11z",
         QStringLiteral("Syllable 1 holds the field separator (the character U+0011), which a lyrics file cannot "
                        "store. Nothing was saved."),
         "Syllable 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the message of the case before, so that the count of one below is about this save
        // only.
        editor.boxes.clear();
        editor::EditorWindow& fresh = editor.open();
        QString fileBox = c.fileBox;
        // "@" in the table stands for the fixture's folder, which is not known until the test
        // runs.
        fileBox.replace(QStringLiteral("@"), editor.path(QString()));
        fresh.txtFile->setText(fileBox);
        fresh.txtSongname->setText(c.songname);
        fresh.txtSyll->setText(QStringLiteral("la"));
        fresh.cmdAdd->click();
        // This changes only the table: the list entry was made from "la", and the save must find
        // the separator in the slot.
        if (!c.syllable.empty()) editor.state.Sylls.SetText(1, SlotValue::fromText(c.syllable));

        fresh.cmdSave->click();
        ASSERT_EQ(editor.boxes.asked().size(), 1u);
        const ui::MessageRequest& box = editor.boxes.asked()[0];
        EXPECT_EQ(box.title, QStringLiteral("Saving Error"));
        EXPECT_EQ(box.text, c.headline);
        EXPECT_EQ(box.icon, ui::MessageIcon::Critical);
        EXPECT_EQ(box.buttons, ui::MessageButtons::Ok);
        EXPECT_TRUE(box.detail.contains(QLatin1String(c.detailMentions))) << box.detail.toStdString();
        EXPECT_TRUE(fresh.isVisible());
        EXPECT_EQ(fresh.txtSongname->text(), c.songname);
        EXPECT_EQ(fresh.lstSylls->count(), 1);
        // In the rows that name the fixture's folder, this is where the lyrics file would have
        // been made.
        EXPECT_FALSE(QFile::exists(editor.path(QStringLiteral("song.sbt"))));
    }
}

TEST_F(EditorSave, TheDetailOfAFileThatCannotBeOpenedStaysShortForALongSong) {
    window.txtFile->setText(QStringLiteral("/no/such/folder/long.mp3"));
    // Enough syllables that a detail listing them would run to hundreds of lines, where exactly
    // four are expected.
    for (int i = 0; i < 500; ++i) {
        window.txtSyll->setText(QStringLiteral("la"));
        window.cmdAdd->click();
    }
    window.cmdSave->click();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const QStringList lines = editor.boxes.asked()[0].detail.split(QLatin1Char('\n'));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Nothing was written; the editor keeps everything you entered."),
                                  QStringLiteral("File: /no/such/folder/long.sbt"),
                                  QStringLiteral("Opening the file: Cannot create a file in the folder "
                                                 "\"/no/such/folder\": No such file or directory."),
                                  QStringLiteral("No file was made.")}))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window.lstSylls->count(), 500);
}

TEST_F(EditorSave, AFailedSaveOverALyricsFileSaysTheFileIsUnchanged) {
    editor.writeFile(QStringLiteral("song.sbt"), "old lyrics");
    window.txtFile->setText(editor.path(QStringLiteral("song.mp3")));
    window.txtSyll->setText(QStringLiteral("la"));
    window.cmdAdd->click();
    // The escape ends at \x11 because z is not a hex digit; a letter from a to f in its place
    // would be read as part of the number.
    editor.state.Sylls.SetText(1, SlotValue::fromText("a\x11z"));  // the separator cannot be stored
    window.cmdSave->click();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const QString detail = editor.boxes.asked()[0].detail;
    EXPECT_TRUE(detail.contains(QStringLiteral("Syllable 1"))) << detail.toStdString();
    // The closing line depends on what was there before: with an old file it says that the file is
    // unchanged, and with none it says that no file was made.
    EXPECT_TRUE(detail.endsWith(QStringLiteral("\nThe file is unchanged."))) << detail.toStdString();
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), "old lyrics");
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace syllabeat::testing
