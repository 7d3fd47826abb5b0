// Export lyrics… of the list's menu: the window's song as it stands, written to the file of
// another karaoke tool and read back by the interchange readers; refusals and failed writes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <sys/stat.h>

#include "editor/syllable_keys.h"
#include "editor_fixture.h"
#include "interchange/interchange.h"
#include "unprivileged_user.h"

namespace syllabeat::testing {
namespace {

using interchange::Format;
using lyrics::SlotValue;
using ui::MessageAnswer;
using ui::MessageIcon;

// Exports a small timed song through the list's menu action and checks what lands on disk, mostly
// by reading the file back with the interchange importer and comparing texts and times.
// fillTimedSong enters header, syllables and times; exportAs then queues the save dialog's answer
// before it triggers the action, since the dialog is asked during the trigger. The filter index in
// that answer picks the format. Refusals and failed writes are judged by the message box and by
// the file that must be absent or unchanged.
struct Record {
    std::string text;
    double timeMs;
};

class EditorListExport : public ::testing::Test {
protected:
    EditorListExport() : window(editor.open(editor.path(QStringLiteral("song.mp3")))) {}

    // Hel 500, lo 1000 (a time the edit dialog stored as text), a line break, world 1500.
    void fillTimedSong() {
        window.txtSongname->setText(QStringLiteral("Sun Song"));
        window.txtAuthor->setText(QStringLiteral("The Band"));
        window.txtWriter->setText(QStringLiteral("Me"));
        const QString lineEnd = QLatin1String(editor::kLineBreakMarker);
        // The marker at the end of a text becomes CR LF when it is added, so the table holds
        // "lo\r\n" and "world\r\n".
        for (const QString& s :
             {QStringLiteral("Hel"), QStringLiteral("lo") + lineEnd, QStringLiteral("world") + lineEnd}) {
            window.txtSyll->setText(s);
            window.cmdAdd->click();
        }
        // Times are set after the syllables are added, straight in the table, because Add leaves
        // the time cells alone.
        editor.state.Sylls.SetTime(1, SlotValue::fromNumber(500));
        editor.state.Sylls.SetTime(2, SlotValue::fromText("1000"));
        editor.state.Sylls.SetTime(3, SlotValue::fromNumber(1500));
        // Lets the tests count only the messages that the export itself raises.
        editor.boxes.clear();
    }
    // filter counts from 0 in the order offered: 0 LRC by syllable, 1 LRC by line, 2 UltraStar, 3
    // ASS, 4 JSON. A failed ASSERT in here leaves only this helper, and the calling test goes on.
    void exportAs(const QString& name, int filter) {
        editor.dialogs.queueSave(editor.path(name), filter);
        auto* action = window.findChild<QAction*>(QStringLiteral("actExportLyrics"));
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST_F(EditorListExport, OffersEveryWritableFormatNamedAfterTheAudioFile) {
    fillTimedSong();
    auto* action = window.findChild<QAction*>(QStringLiteral("actExportLyrics"));
    ASSERT_NE(action, nullptr);
    action->trigger();  // cancelled
    ASSERT_EQ(editor.dialogs.saveAsked().size(), 1u);
    const ui::SaveFileRequest& request = editor.dialogs.saveAsked().front();
    const QStringList parts = request.filter.split(QLatin1Char('|'));
    QStringList patterns;
    // The filter string alternates description and pattern, so the patterns stand at the odd
    // positions 1, 3, 5, 7 and 9.
    for (qsizetype i = 1; i < parts.size(); i += 2) patterns << parts[i];
    EXPECT_EQ(patterns, (QStringList{QStringLiteral("*.LRC"), QStringLiteral("*.LRC"), QStringLiteral("*.TXT"),
                                     QStringLiteral("*.ASS"), QStringLiteral("*.JSON")}));
    // One name for each filter, in the same order, so the name for LRC appears twice.
    EXPECT_EQ(request.fileNames,
              (QStringList{editor.path(QStringLiteral("song.lrc")), editor.path(QStringLiteral("song.lrc")),
                           editor.path(QStringLiteral("song.txt")), editor.path(QStringLiteral("song.ass")),
                           editor.path(QStringLiteral("song.json"))}));
    EXPECT_TRUE(editor.boxes.asked().empty());
}

struct ExportCase {
    const char* name;
    int filter;
    const char* fileName;
    Format readAs;
    std::vector<Record> readBack;
};

const std::vector<Record> kBySyllable = {{"Hel", 500}, {"lo\r\n", 1000}, {"world\r\n", 1500}};

// googletest finds this through the type's namespace and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

// ASS, index 3, has its own test below. LineLrc keeps one time for each line: Hel at 500 and lo at
// 1000 come back as a single "Hello" at 500, and the 1000 is gone.
const ExportCase kExports[] = {
    {"EnhancedLrc", 0, "out.lrc", Format::Lrc, kBySyllable},
    {"LineLrc", 1, "lines.lrc", Format::Lrc, {{"Hello\r\n", 500}, {"world\r\n", 1500}}},
    {"UltraStar", 2, "out.txt", Format::UltraStar, kBySyllable},
    {"Json", 4, "out.json", Format::Json, kBySyllable},
};

// The base fixture derives from plain Test, so the parameter support is mixed in through
// WithParamInterface.
class EditorListExportFormat : public EditorListExport, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(EditorListExportFormat, WritesTheWindowsSongWhichReadsBackWithItsTextsAndTimes) {
    const ExportCase& c = GetParam();
    fillTimedSong();
    exportAs(QString::fromLatin1(c.fileName), c.filter);
    EXPECT_TRUE(editor.boxes.asked().empty());

    const lyrics::Result<interchange::Song> read =
        interchange::importFile(editor.path(QString::fromLatin1(c.fileName)).toStdString(), c.readAs);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->header.Songname, "Sun Song");
    EXPECT_EQ(read->header.Author, "The Band");
    // Fatal, because the loop below indexes the syllables that were read by the expected count.
    ASSERT_EQ(read->syllables.size(), c.readBack.size());
    for (std::size_t i = 0; i < c.readBack.size(); ++i) {
        EXPECT_EQ(read->syllables[i].text, c.readBack[i].text) << i;
        EXPECT_EQ(interchange::timeMs(read->syllables[i]), c.readBack[i].timeMs) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EditorListExportFormat, ::testing::ValuesIn(kExports),
                         [](const ::testing::TestParamInfo<ExportCase>& param) {
                             // googletest accepts only letters, digits and underscores in this
                             // name and needs it to be unique within the suite.
                             return std::string(param.param.name);
                         });

TEST_F(EditorListExport, AssCarriesEverySyllableWithItsKaraokeLength) {
    // No reader takes ASS back; its karaoke tags say each syllable's length in centiseconds.
    fillTimedSong();
    exportAs(QStringLiteral("out.ass"), 3);
    EXPECT_TRUE(editor.boxes.asked().empty());
    const std::string text = editor.readFile(QStringLiteral("out.ass"));
    EXPECT_NE(text.find("Sun Song"), std::string::npos) << text;
    // Hel lasts from 500 to 1000 ms, which is 500 ms or 50 centiseconds, hence k50.
    EXPECT_NE(text.find("{\\k50}Hel{\\k"), std::string::npos) << text;
    EXPECT_NE(text.find("}lo"), std::string::npos) << text;
    EXPECT_NE(text.find("}world"), std::string::npos) << text;
}

TEST_F(EditorListExport, NeitherSavesTheLyricsFileNorClearsTheChange) {
    fillTimedSong();
    exportAs(QStringLiteral("out.json"), 4);
    EXPECT_NE(editor.readFile(QStringLiteral("out.json")), "<missing>");
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), "<missing>");
    // The question comes up only if the window still counts as changed, so a single box proves
    // that the export did not clear that state. The answer No keeps the window open.
    editor.boxes.queue(MessageAnswer::No);
    window.reject();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);  // the discard question
    EXPECT_TRUE(window.isVisible());
}

TEST_F(EditorListExport, AnUntimedSyllableIsRefusedAndNothingIsWritten) {
    fillTimedSong();
    // Add sets no time, so this fourth syllable is the untimed one, and the message has to quote
    // it.
    window.txtSyll->setText(QStringLiteral("late"));
    window.cmdAdd->click();
    editor.boxes.clear();
    exportAs(QStringLiteral("out.lrc"), 0);
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const ui::MessageRequest& message = editor.boxes.asked()[0];
    EXPECT_EQ(message.title, QStringLiteral("Export lyrics"));
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(message.text.contains(QStringLiteral("late"))) << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(QStringLiteral("Nothing was written"))) << message.text.toStdString();
    EXPECT_EQ(editor.readFile(QStringLiteral("out.lrc")), "<missing>");
}

TEST_F(EditorListExport, AFolderThatCannotBeWrittenIsReportedAndTheOldFileKept) {
    fillTimedSong();
    editor.writeFile(QStringLiteral("out.lrc"), "old");
    const std::string folder = editor.path(QString()).toStdString();
    // Mode 0555 takes away the right to create, rename or remove entries in the folder.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
        // Root is not held back by permission bits, so the export has to run as another user for
        // the write to fail.
        const UnprivilegedUser nobody;
        ASSERT_TRUE(nobody.ok()) << "cannot become the user nobody";
        exportAs(QStringLiteral("out.lrc"), 0);
    }
    ::chmod(folder.c_str(), 0755);
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const ui::MessageRequest& message = editor.boxes.asked()[0];
    EXPECT_EQ(message.title, QStringLiteral("Export lyrics"));
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("out.lrc could not be written: ")))
        << message.text.toStdString();
    // The first letter is left out so that the check holds for either case of it.
    EXPECT_TRUE(message.text.contains(QStringLiteral("ermission denied"))) << message.text.toStdString();
    EXPECT_EQ(editor.readFile(QStringLiteral("out.lrc")), "old");
}

}  // namespace
}  // namespace syllabeat::testing
