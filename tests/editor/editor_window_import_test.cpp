// The load's offer to import the lyrics of another karaoke tool that lie beside an audio file
// with no lyrics file yet, and the same offer after Browse.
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
#include "lyrics/file_names.h"
#include "lyrics/lyrics_file.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;
using ui::MessageAnswer;

// Places fixture files beside an audio file name, opens the editor window on it and checks the
// offer to import their lyrics: the question, and what Yes or No leaves in the header boxes, the
// list and the table. Files must be written and answers queued before open(), because the question
// is raised while the window loads; for Browse the same holds before the click. The parameterised
// tests run over kImportCases, and after a Yes the saved file is read back with the lyricstool
// command. The single tests cover existing lyrics files, refused files, files without lyrics and
// Browse.
std::string fixtureBytes(const char* name) {
    QFile file(QStringLiteral(SYLLABEAT_FIXTURES "/editor/") + QLatin1String(name));
    // ASSERT cannot be used in a function that returns a value, so on a failure the test is marked
    // as failed and goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// One expected syllable; a line break is part of the text as CR LF, and the time is in
// milliseconds.
struct Record {
    std::string text;
    double timeMs;
};

struct ImportCase {
    const char* name;
    const char* fixture;
    const char* besideAs;       // the fixture's name in the song's folder
    const char* audioFile;      // what the player's file box names, in that folder
    const char* questionNames;  // the file the question names as holding the lyrics
    const char* songname;
    const char* author;
    const char* cyear;
    const char* writer;
    std::vector<Record> records;
    // The audio file's ending in capitals, not that of the lyrics: song.lrc beside song.wav gives
    // WAV.
    const char* tagWritten;
    const char* detailHas;  // a warning the question's detail carries ("" for none)
};

const std::vector<Record> kSunSong = {{"Hel", 500}, {"lo\r\n", 1000}, {"world\r\n", 1500}};

// The first four rows share one karaoke fixture under different names, so only the way it is found
// and named differs. "the file itself" is expected where the opened audio file is also the one
// with the lyrics. The LRC row expects the line without a time to be dropped and mentioned in the
// detail.
const ImportCase kImportCases[] = {
    {"KaraokeMidiBesideMp3", "karaoke_song.kar", "song.kar", "song.mp3", "song.kar beside it", "Sun Song", "The Band",
     "", "", kSunSong, "MP3", ""},
    {"KarOpenedAsTheAudioFile", "karaoke_song.kar", "song.kar", "song.kar", "the file itself", "Sun Song", "The Band",
     "", "", kSunSong, "KAR", ""},
    {"MidOpenedAsTheAudioFile", "karaoke_song.kar", "song.mid", "song.mid", "the file itself", "Sun Song", "The Band",
     "", "", kSunSong, "MID", ""},
    {"KarInAnotherCase", "karaoke_song.kar", "Song.KAR", "Song.mp3", "Song.KAR beside it", "Sun Song", "The Band", "",
     "", kSunSong, "MP3", ""},
    {"LrcBesideWav",
     "lrc_with_untimed_line.lrc",
     "song.lrc",
     "song.wav",
     "song.lrc beside it",
     "Rain Song",
     "Cloud",
     "",
     "Lrc Maker",
     {{"Drip\r\n", 1000}, {"Drop\r\n", 2500}},
     "WAV",
     "Line 5 has no time tag"},
    {"UltraStarBesideMp3",
     "ultrastar_two_lines.txt",
     "song.txt",
     "song.mp3",
     "song.txt beside it",
     "Star Song",
     "Singer",
     "2001",
     "Charter",
     {{"Twin", 1000}, {"kle\r\n", 1400}, {"star\r\n", 1800}},
     "MP3",
     ""},
};

class EditorImport : public ::testing::TestWithParam<ImportCase> {
protected:
    // Writes the fixture under its new name and queues the answer before opening, in that order,
    // since open() both looks for the file and asks.
    editor::EditorWindow& openWithAnswer(MessageAnswer answer) {
        const ImportCase& c = GetParam();
        editor.writeFile(QString::fromUtf8(c.besideAs), fixtureBytes(c.fixture));
        editor.boxes.queue(answer);
        return editor.open(editor.path(QString::fromUtf8(c.audioFile)));
    }
    EditorFixture editor;
};

TEST_P(EditorImport, YesFillsHeaderTableAndListAndSaveWritesThoseTimes) {
    const ImportCase& c = GetParam();
    editor::EditorWindow& window = openWithAnswer(MessageAnswer::Yes);

    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const ui::MessageRequest& question = editor.boxes.asked().front();
    EXPECT_EQ(question.title, QStringLiteral("Import lyrics"));
    EXPECT_EQ(question.icon, ui::MessageIcon::Question);
    EXPECT_EQ(question.buttons, ui::MessageButtons::YesNo);
    // Only the start of the text is fixed; whatever follows "holds timed lyrics" is left open.
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("There is no lyrics file for ") +
                                         QString::fromUtf8(c.audioFile) + QStringLiteral(" yet, but ") +
                                         QString::fromUtf8(c.questionNames) + QStringLiteral(" holds timed lyrics")))
        << question.text.toStdString();
    // An empty detailHas means that nothing is checked, not that the detail has to be empty.
    if (*c.detailHas) {
        EXPECT_TRUE(question.detail.contains(QString::fromUtf8(c.detailHas))) << question.detail.toStdString();
    }

    EXPECT_EQ(window.txtFile->text(), editor.path(QString::fromUtf8(c.audioFile)));
    EXPECT_EQ(window.txtSongname->text(), QString::fromUtf8(c.songname));
    EXPECT_EQ(window.txtAuthor->text(), QString::fromUtf8(c.author));
    EXPECT_EQ(window.txtCYear->text(), QString::fromUtf8(c.cyear));
    EXPECT_EQ(window.txtWriter->text(), QString::fromUtf8(c.writer));
    EXPECT_FALSE(window.chkIndep->isChecked());
    QStringList expected;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        const Record& r = c.records[i];
        // A timed entry shows its text, two tabs and the time, as in "Hel\t\t500 ms". A line break
        // stays inside the entry, before the tabs.
        expected << QString::fromStdString(r.text) + QStringLiteral("\t\t") + QString::number(r.timeMs) +
                        QStringLiteral(" ms");
        EXPECT_EQ(editor.textOf(int(i) + 1), r.text);
        // Imported times are stored as numbers, not as text.
        EXPECT_EQ(editor.timeOf(int(i) + 1), SlotValue::fromNumber(r.timeMs));
    }
    EXPECT_EQ(editor.entries(), expected);
    // Nothing of the import is written before Save & Exit.
    const QString lyricsName = QString::fromStdString(lyrics::LyricsFileName(c.audioFile));
    EXPECT_EQ(editor.readFile(lyricsName), "<missing>");

    window.cmdSave->click();
    // Still the one import question from opening; a failed save would have added a second box.
    EXPECT_EQ(editor.boxes.asked().size(), 1u);  // no saving error
    std::ostringstream out;
    std::ostringstream err;
    // Reads the file without going through the editor, so a mistake made alike in its saving and
    // loading would still show. Fatal, because parsing the output of a failed command would throw.
    ASSERT_EQ(lyricstool::jsonCommand(editor.path(lyricsName).toStdString(), out, err), 0) << err.str();
    const nlohmann::json document = nlohmann::json::parse(out.str());
    EXPECT_EQ(document["tag"], c.tagWritten);
    EXPECT_EQ(document["songname"], c.songname);
    EXPECT_EQ(document["author"], c.author);
    EXPECT_EQ(document["cyear"], c.cyear);
    EXPECT_EQ(document["writer"], c.writer);
    // Checked first because the loop indexes the records by the expected count.
    ASSERT_EQ(document["records"].size(), c.records.size());
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(document["records"][i]["text"], c.records[i].text);
        EXPECT_EQ(document["records"][i]["time"], c.records[i].timeMs);
    }
}

TEST_P(EditorImport, NoLeavesTheLoadsEmptyWindowAndTheTable) {
    // Set before the window opens, so that the test can tell a table cleared by the load from one
    // that was empty all along.
    editor.state.Sylls.SetText(1, SlotValue::fromText("earlier song"));
    editor::EditorWindow& window = openWithAnswer(MessageAnswer::No);
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(window.lstSylls->count(), 0);
    // These are the boxes an import would have filled, so empty ones show that No took nothing
    // from the file.
    for (const QLineEdit* box : {window.txtSongname, window.txtAuthor, window.txtCYear, window.txtWriter}) {
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    }
    // As the load left it: an earlier song's syllable cleared, nothing imported.
    EXPECT_TRUE(editor.state.Sylls.TextAt(1)->isEmpty());
    EXPECT_TRUE(editor.timeOf(1).isEmpty());
    EXPECT_EQ(window.txtFile->text(), editor.path(QString::fromUtf8(GetParam().audioFile)));
}

INSTANTIATE_TEST_SUITE_P(Beside, EditorImport, ::testing::ValuesIn(kImportCases),
                         [](const ::testing::TestParamInfo<ImportCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(EditorImportOffer, AnExistingLyricsFileIsLoadedWithoutAQuestion) {
    EditorFixture editor;
    editor.writeFile(QStringLiteral("song.kar"), fixtureBytes("karaoke_song.kar"));
    // Both files are present and the lyrics file wins. Its time is stored with spaces around it, "
    // 42 ", and is listed as 42 ms.
    editor.writeFile(QStringLiteral("song.sbt"), lyricsBytes("MP3", "Own", "", "", "", {{"Mine", " 42 "}}));
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_EQ(window.txtSongname->text(), QStringLiteral("Own"));
    EXPECT_EQ(editor.entries(), QStringList{QStringLiteral("Mine\t\t42 ms")});
}

// An empty file or one cut off after its tag holds no lyrics either.
TEST(EditorImportOffer, AnEmptyOrCutOffLyricsFileCountsAsNone) {
    // No bytes at all, the tag alone, and the tag with two further bytes: in each case the
    // question has to come as if there were no lyrics file.
    for (const char* bytes : {"", "MP3", "MP3\x11\x11"}) {
        // A new fixture in each round, so that no file, queued answer or recorded question carries
        // over from the round before.
        EditorFixture editor;
        editor.writeFile(QStringLiteral("song.kar"), fixtureBytes("karaoke_song.kar"));
        editor.writeFile(QStringLiteral("song.sbt"), bytes);
        editor.boxes.queue(MessageAnswer::Yes);
        editor.open(editor.path(QStringLiteral("song.mp3")));
        ASSERT_EQ(editor.boxes.asked().size(), 1u) << "file bytes: " << bytes;
        // The karaoke fixture holds three syllables, so 3 shows that the import went through.
        EXPECT_EQ(editor.entries().size(), 3) << "file bytes: " << bytes;
    }
}

TEST(EditorImportOffer, ARefusedFileIsReportedAndNothingIsImported) {
    EditorFixture editor;
    // This file is recognised as lyrics but cannot be read, so a message appears instead of a
    // question. It has only an Ok button, and no answer is queued for it.
    editor.writeFile(QStringLiteral("song.lrc"), fixtureBytes("lrc_utf16le_cut_off.lrc"));
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const ui::MessageRequest& message = editor.boxes.asked().front();
    EXPECT_EQ(message.title, QStringLiteral("Import lyrics"));
    EXPECT_EQ(message.icon, ui::MessageIcon::Exclamation);
    EXPECT_EQ(message.buttons, ui::MessageButtons::Ok);
    EXPECT_TRUE(
        message.text.startsWith(QStringLiteral("song.lrc beside song.mp3 holds lyrics that cannot be imported")))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(QStringLiteral("UTF-16"))) << message.text.toStdString();
    EXPECT_EQ(window.lstSylls->count(), 0);
    EXPECT_TRUE(window.txtSongname->text().isEmpty());
    // A refusal must not leave a lyrics file behind, not even an empty one.
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), "<missing>");
}

// A MIDI song without words and a text file that is not UltraStar's are common beside
// audio files; they are not worth a message.
TEST(EditorImportOffer, FilesWithoutLyricsArePassedOverQuietly) {
    // The MIDI file is tried both as the opened audio file and as a neighbour of one, because the
    // two are found in different ways.
    const struct {
        const char* fixture;
        const char* besideAs;
        const char* audioFile;
    } cases[] = {
        {"midi_without_lyrics.mid", "song.mid", "song.mid"},
        {"midi_without_lyrics.mid", "song.mid", "song.mp3"},
        {"plain_notes.txt", "song.txt", "song.mp3"},
    };
    for (const auto& c : cases) {
        EditorFixture editor;
        editor.writeFile(QString::fromUtf8(c.besideAs), fixtureBytes(c.fixture));
        editor::EditorWindow& window = editor.open(editor.path(QString::fromUtf8(c.audioFile)));
        // No answer is queued, since neither a question nor a message may come up.
        EXPECT_TRUE(editor.boxes.asked().empty()) << c.besideAs << " for " << c.audioFile;
        EXPECT_EQ(window.lstSylls->count(), 0) << c.besideAs << " for " << c.audioFile;
    }
}

TEST(EditorImportOffer, AFailedKaraokeFileDoesNotHideAGoodLrcAndTheDetailSaysSo) {
    EditorFixture editor;
    // A MIDI file without words under the name song.kar. The search has to go on past it to
    // song.lrc, and the failure that would be passed over silently on its own is then mentioned in
    // the detail.
    editor.writeFile(QStringLiteral("song.kar"), fixtureBytes("midi_without_lyrics.mid"));
    editor.writeFile(QStringLiteral("song.lrc"), fixtureBytes("lrc_with_untimed_line.lrc"));
    editor.boxes.queue(MessageAnswer::Yes);
    editor.open(editor.path(QStringLiteral("song.mp3")));
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const ui::MessageRequest& question = editor.boxes.asked().front();
    EXPECT_TRUE(question.text.contains(QStringLiteral("song.lrc beside it"))) << question.text.toStdString();
    EXPECT_TRUE(question.detail.contains(QStringLiteral("song.kar was passed over: The MIDI file has no lyrics")))
        << question.detail.toStdString();
    // Two entries, the timed lines of the LRC file.
    EXPECT_EQ(editor.entries().size(), 2);
}

// Browse offers the import only into a window that holds nothing yet, and only for an
// audio file without a lyrics file: it never reads or replaces what is there.
TEST(EditorImportOffer, BrowseOffersTheImportIntoAnEmptyWindow) {
    const struct {
        const char* name;
        bool typeFirst;          // a syllable is in the list before Browse
        // nullptr means that no file is written, while "" writes an empty one, which counts as no
        // lyrics and still brings the question.
        const char* lyricsFile;  // the picked audio file's lyrics file, if there is one
        bool asked;
    } cases[] = {
        {"EmptyWindow", false, nullptr, true},
        {"SyllablesEntered", true, nullptr, false},
        {"LyricsFileThere", false, "MP3Own\x11\x11\x11\x11", false},
        {"EmptyLyricsFileFromAnEarlierOpening", false, "", true},
    };
    for (const auto& c : cases) {
        EditorFixture editor;
        editor::EditorWindow& window = editor.open();
        editor.writeFile(QStringLiteral("song.kar"), fixtureBytes("karaoke_song.kar"));
        // Written with the ending in capitals, so the row LyricsFileThere also shows that this
        // spelling is enough to stop the offer.
        if (c.lyricsFile) editor.writeFile(QStringLiteral("song.SBT"), c.lyricsFile);
        if (c.typeFirst) {
            window.txtSyll->setText(QStringLiteral("typed"));
            window.cmdAdd->click();
        }
        // Yes is queued even where no question is expected: if one came up by mistake, the import
        // would run and the counts below would give it away.
        editor.boxes.queue(MessageAnswer::Yes);
        editor.dialogs.queue(editor.path(QStringLiteral("song.mp3")));
        window.cmdBrowse->click();
        // The picked file goes into the box in each of the cases, whether or not an import is
        // offered.
        EXPECT_EQ(window.txtFile->text(), editor.path(QStringLiteral("song.mp3"))) << c.name;
        EXPECT_EQ(editor.boxes.asked().size(), c.asked ? 1u : 0u) << c.name;
        // Three entries come from the import, one is the syllable typed before, and none means
        // that an existing lyrics file was left unread.
        EXPECT_EQ(editor.entries().size(), c.asked ? 3 : (c.typeFirst ? 1 : 0)) << c.name;
        EXPECT_EQ(window.txtSongname->text(), c.asked ? QStringLiteral("Sun Song") : QString()) << c.name;
        // Tests for nullptr, so the row with an empty file is skipped here. Where there was no
        // lyrics file, Browse must not have created one, even after an import.
        if (!c.lyricsFile) {
            EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), "<missing>") << c.name;
        }
    }
}

}  // namespace
}  // namespace syllabeat::testing
