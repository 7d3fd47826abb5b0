// Save & Exit over a lyrics file another program wrote while the editor was open: the editor
// asks, and the bytes on disk are what the answer chose.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sstream>

#include "commands.h"
#include "editor/editor_messages.h"
#include "editor_fixture.h"
#include "lyrics/lyrics_file.h"
#include "onset_song.h"

namespace syllabeat::testing {
namespace {

using ui::MessageAnswer;

// Serves three ends: what the editor reads, what the other program starts from, and, when nothing
// was edited, the exact bytes an overwrite must put back.
const std::string kSun = lyricsBytes("MP3", "Sun", "2005", "Band", "Me", {{"Hel", " 800 "}, {"lo", " 950 "}});

// Goes through real key and mouse events. keyClicks adds to the text already in the box, so a
// second call relies on ADD having left the box empty.
void typeSyllable(editor::EditorWindow& window, const QString& text) {
    QTest::keyClicks(window.txtSyll, text);
    QTest::mouseClick(window.cmdAdd, Qt::LeftButton);
}

// Another program saves the song with a syllable more, as a second editor on it would.
std::string saveWithAnotherSyllable(const QString& audioFile) {
    lyrics::Sylls table;
    // Fills the table and returns the header and the record count, both of which are handed on to
    // the writer so that only the new syllable differs.
    lyrics::ReadOutcome read = lyrics::parseLyrics(kSun, table);
    // Slots count from 1. kSun fills slots 1 and 2, so the new syllable goes into 3, and
    // read.records + 1 = 3 below makes the writer include it.
    table.SetText(3, lyrics::SlotValue::fromText("world"));
    table.SetTime(3, lyrics::SlotValue::fromNumber(1200));
    const lyrics::WriteReport written =
        lyrics::WriteLyricsFile(audioFile.toStdString(), false, read.header, table, read.records + 1);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns a string.
    EXPECT_TRUE(written.ok());
    // The writer is given the audio file and reports the name of the lyrics file it wrote. Reading
    // that back gives callers the real bytes to compare with.
    QFile file(QString::fromStdString(written.fileName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// gtest builds this anew for each test, so files and message boxes do not carry over between
// tests. Within a test they do, which is why the loop below resets them itself.
class EditorDiskChange : public ::testing::Test {
protected:
    EditorFixture editor;
};

TEST_F(EditorDiskChange, ASaveOverAFileAnotherEditorSavedAsksAndKeepsWhatTheAnswerChose) {
    const struct {
        const char* name;
        bool answered;
        MessageAnswer answer;  // when answered; else the box is closed, which answers its default
        bool overwrites;
    } cases[] = {
        {"Overwrite", true, MessageAnswer::Yes, true},
        {"Keep the file on disk", true, MessageAnswer::No, false},
        {"closed", false, MessageAnswer::No, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.boxes.clear();
        // Rewritten on each pass, because the passes share one folder and the one that keeps the
        // file leaves the other program's version behind.
        editor.writeFile(QStringLiteral("song.sbt"), kSun);
        editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
        ASSERT_EQ(window.lstSylls->count(), 2);
        // Must come after the opening: the editor has then read the older bytes, and the save
        // below meets a file it does not know.
        const std::string theirs = saveWithAnotherSyllable(editor.path(QStringLiteral("song.mp3")));
        // With equal bytes the file check below could not tell overwriting from keeping.
        ASSERT_NE(theirs, kSun);

        if (c.answered) editor.boxes.queue(c.answer);
        QTest::mouseClick(window.cmdSave, Qt::LeftButton);

        ASSERT_EQ(editor.boxes.asked().size(), 1u);
        const ui::MessageRequest& box = editor.boxes.asked()[0];
        EXPECT_EQ(box.text, QStringLiteral("song.sbt was changed on disk after the editor read it. Overwrite it with "
                                           "what is in the editor, or keep the file on disk?"));
        EXPECT_EQ(box.buttons, ui::MessageButtons::YesNo);
        EXPECT_EQ(box.firstCaption, QStringLiteral("Overwrite"));
        EXPECT_EQ(box.secondCaption, QStringLiteral("Keep the file on disk"));
        EXPECT_TRUE(box.secondButtonIsDefault);
        EXPECT_TRUE(box.detail.contains(editor.path(QStringLiteral("song.sbt")))) << box.detail.toStdString();
        // Nothing was edited in the window, so overwriting restores kSun exactly, while keeping
        // leaves the version with "world" in it.
        EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), c.overwrites ? kSun : theirs);
        EXPECT_EQ(window.isVisible(), !c.overwrites);
        // Still two entries after either answer: the other program's third syllable is not drawn
        // into the list.
        EXPECT_EQ(window.lstSylls->count(), 2);
    }
}

TEST_F(EditorDiskChange, KeepingTheFileLeavesEverythingTypedAndAsksAgainAtTheNextSave) {
    editor.writeFile(QStringLiteral("song.sbt"), kSun);
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    typeSyllable(window, QStringLiteral("mine"));
    // Typed at the end of the "Me" read from the file, which gives "Me too".
    QTest::keyClicks(window.txtWriter, QStringLiteral(" too"));
    const std::string theirs = saveWithAnotherSyllable(editor.path(QStringLiteral("song.mp3")));

    editor.boxes.queue(MessageAnswer::No);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    // The two syllables of kSun plus "mine", which therefore sits in slot 3.
    EXPECT_EQ(editor.entries().size(), 3);
    EXPECT_EQ(editor.textOf(3), "mine");
    EXPECT_EQ(window.txtWriter->text(), QStringLiteral("Me too"));
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), theirs);

    editor.boxes.queue(MessageAnswer::Yes);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    // The record was not cleared in between, so 2 means one question for each save: keeping the
    // file does not make the editor accept the version on disk as its own.
    EXPECT_EQ(editor.boxes.asked().size(), 2u);
    // The editor's contents replace the other version whole, so "world" is gone. "mine" was never
    // timed and is written with an empty time.
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")),
              lyricsBytes("MP3", "Sun", "2005", "Band", "Me too", {{"Hel", " 800 "}, {"lo", " 950 "}, {"mine", ""}}));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(EditorDiskChange, AFileMadeWhileTheEditorWasOpenCountsAsChanged) {
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    ASSERT_EQ(window.lstSylls->count(), 0);
    typeSyllable(window, QStringLiteral("la"));
    // Written only after the window opened on a song without lyrics, so the editor has no earlier
    // contents to compare with; that is why the question is worded differently from the one for a
    // changed file.
    editor.writeFile(QStringLiteral("song.sbt"), kSun);

    QTest::mouseClick(window.cmdSave, Qt::LeftButton);  // the box closed: its default keeps the file
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_TRUE(
        editor.boxes.asked()[0].text.startsWith(QStringLiteral("song.sbt is on disk, but the editor did not "
                                                               "read it")))
        << editor.boxes.asked()[0].text.toStdString();
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), kSun);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(EditorDiskChange, TheFileSnappedByTheLyricsToolWhileTheEditorWasOpenCountsAsChanged) {
    // The snapping below needs real audio to work on, so without this file the test cannot go on.
    ASSERT_TRUE(writeOnsetSong(editor.path(QStringLiteral("song.wav"))));
    const std::string before = lyricsBytes("WAV", "Tones", "", "", "", {{"one", " 650 "}, {"two", " 1350 "}});
    editor.writeFile(QStringLiteral("song.sbt"), before);
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.wav")));
    ASSERT_EQ(window.lstSylls->count(), 2);

    std::ostringstream out;
    std::ostringstream err;
    // The tool's command runs inside the test process and writes to string streams. 0 means
    // success; otherwise its error text is added to the failure.
    ASSERT_EQ(lyricstool::snapCommand({editor.path(QStringLiteral("song.sbt")).toStdString()}, out, err), 0)
        << err.str();
    const std::string snapped = editor.readFile(QStringLiteral("song.sbt"));
    // The snap must really have altered the file. With the same bytes on disk the rest of the test
    // would prove nothing.
    ASSERT_NE(snapped, before) << out.str();

    editor.boxes.queue(MessageAnswer::No);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.boxes.asked()[0].title, QStringLiteral("Lyrics file changed on disk"));
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), snapped);

    editor.boxes.queue(MessageAnswer::Yes);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    // The window still holds the times it read, 650 and 1350, so overwriting undoes the snap and
    // brings back the first bytes.
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), before);
}

TEST_F(EditorDiskChange, AFileNobodyElseWroteIsSavedWithoutAQuestionAgainAndAgain) {
    editor.writeFile(QStringLiteral("song.sbt"), kSun);
    editor::EditorWindow& window = editor.open(editor.path(QStringLiteral("song.mp3")));
    typeSyllable(window, QStringLiteral("one"));
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    ASSERT_FALSE(window.isVisible());
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")),
              lyricsBytes("MP3", "Sun", "2005", "Band", "Me", {{"Hel", " 800 "}, {"lo", " 950 "}, {"one", ""}}));

    // The same window shown again: what it wrote is what it knows of the file now.
    window.show();
    typeSyllable(window, QStringLiteral("two"));
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    // The record is not cleared anywhere in this test, so an empty one here covers both saves so
    // far.
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_EQ(
        editor.readFile(QStringLiteral("song.sbt")),
        lyricsBytes("MP3", "Sun", "2005", "Band", "Me", {{"Hel", " 800 "}, {"lo", " 950 "}, {"one", ""}, {"two", ""}}));

    // And the next opening reads it afresh.
    editor::EditorWindow& next = editor.open(editor.path(QStringLiteral("song.mp3")));
    QTest::mouseClick(next.cmdSave, Qt::LeftButton);
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_FALSE(next.isVisible());
}

TEST_F(EditorDiskChange, TheQuestionsButtonsSayWhatTheyDo) {
    const struct {
        const char* press;  // a button's caption, or "Escape"
        MessageAnswer answer;
    } rows[] = {
        {"Overwrite", MessageAnswer::Yes}, {"Keep the file on disk", MessageAnswer::No}, {"Escape", MessageAnswer::No}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.press);
        QStringList seen;
        // Set before ask(), which blocks until the box is closed. The timer fires inside the box's
        // own event loop, the one place where the test can look at it and press something.
        QTimer::singleShot(0, [&seen, &row] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                // A caption may carry a mnemonic mark, which would break the comparison with the
                // plain caption in the row.
                const QString text = button->text().remove(QLatin1Char('&'));
                seen << text;
                if (text == QLatin1String(row.press)) chosen = button;
            }
            // No button has this caption, so `chosen` is still null here and the row must return
            // before the check below.
            if (QLatin1String(row.press) == QLatin1String("Escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            ASSERT_NE(chosen, nullptr);
            chosen->click();
        });
        // The real message boxes, not the fixture's scripted ones: here the mapping from a pressed
        // button to an answer is itself under test.
        ui::QtMessageBoxes boxes;
        EXPECT_EQ(boxes.ask(nullptr, editor::messages::lyricsFileChangedOnDisk(QStringLiteral("SONG.sbt"),
                                                                               QStringLiteral("/x/SONG.sbt"), true)),
                  row.answer);
        // The order of a message box's buttons depends on the platform, so the captions are sorted
        // before comparing. QMessageBox adds "Show Details..." itself when the box has a detailed
        // text.
        seen.sort();
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Keep the file on disk"), QStringLiteral("Overwrite"),
                                     QStringLiteral("Show Details...")}));
    }
}

}  // namespace
}  // namespace syllabeat::testing
