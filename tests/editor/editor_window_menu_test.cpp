// The list's context menu and its Import lyrics… entry: reading another tool's file into the
// window, asking before the list's syllables are replaced, and files that cannot be read.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "editor_fixture.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;
using ui::MessageAnswer;
using ui::MessageButtons;
using ui::MessageIcon;

// SYLLABEAT_FIXTURES has to be a string literal, since it is joined to the folder name at compile
// time. EXPECT is used because ASSERT cannot stand in a function that returns a value; a file that
// does not open is reported and then reads as empty.
std::string fixtureBytes(const char* name) {
    QFile file(QStringLiteral(SYLLABEAT_FIXTURES "/editor/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// What a table slot must hold after an import: the text with its line break, and the time as a
// number.
struct Record {
    std::string text;
    double timeMs;
};

// Opens the editor on a song without a lyrics file, so the tests begin with an empty list. The
// helpers reach the menu and its actions by object name, so renaming mnuList or actImportLyrics in
// the window breaks them.
class EditorListMenu : public ::testing::Test {
protected:
    EditorListMenu() : window(editor.open(editor.path(QStringLiteral("song.mp3")))) {}

    QMenu& menu() const {
        auto* found = window.findChild<QMenu*>(QStringLiteral("mnuList"));
        EXPECT_NE(found, nullptr);
        return *found;
    }
    void trigger(const char* action) const {
        auto* found = window.findChild<QAction*>(QLatin1String(action));
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    void importFile(const QString& name) {
        // The path is queued first because the file dialog is answered while the action runs. The
        // file need not exist, which the gone.lrc case relies on.
        editor.dialogs.queue(editor.path(name));
        trigger("actImportLyrics");
    }
    // Two typed syllables, one of them timed, and a header, as a song in the making.
    void fillWindow() {
        window.txtSongname->setText(QStringLiteral("Old Song"));
        window.txtAuthor->setText(QStringLiteral("Old Band"));
        for (const QString& s : {QStringLiteral("old"), QStringLiteral("words")}) {
            window.txtSyll->setText(s);
            window.cmdAdd->click();
        }
        // The time goes straight into the table, past the window, so the entry in the list keeps
        // showing "old" without a time. expectOldSongKept counts on that.
        editor.state.Sylls.SetTime(1, SlotValue::fromNumber(700));
        // Drops what was recorded so far, so that a test counts just the messages of its import.
        editor.boxes.clear();
    }
    void expectTable(const std::vector<Record>& records) const {
        // A wrong number of entries ends the check here, before slots beyond the list are
        // compared.
        ASSERT_EQ(window.lstSylls->count(), static_cast<int>(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            EXPECT_EQ(editor.textOf(slot), records[i].text) << slot;
            EXPECT_EQ(editor.timeOf(slot), SlotValue::fromNumber(records[i].timeMs)) << slot;
        }
    }
    // List and table are checked apart, because an import that stopped halfway could have changed
    // one and not the other.
    void expectOldSongKept() const {
        EXPECT_EQ(window.txtSongname->text(), QStringLiteral("Old Song"));
        EXPECT_EQ(window.txtAuthor->text(), QStringLiteral("Old Band"));
        EXPECT_EQ(editor.entries(), (QStringList{QStringLiteral("old"), QStringLiteral("words")}));
        EXPECT_EQ(editor.textOf(1), "old");
        EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(700));
        EXPECT_EQ(editor.textOf(2), "words");
    }

    // Must stay declared before window: members are initialised in this order, and window is bound
    // to what editor.open returns.
    EditorFixture editor;
    editor::EditorWindow& window;
};

TEST_F(EditorListMenu, OpensOnRightClickMenuKeyAndShiftF10WithImportAndExport) {
    const struct {
        const char* name;
        std::function<void(editor::EditorWindow&)> open;
    } ways[] = {
        {"right click",
         [](editor::EditorWindow& w) {
             const QPoint at(5, 5);
             // The event goes to the viewport, the part of the list that receives mouse events,
             // with the same point in local and global coordinates. The key presses go to the list
             // itself.
             QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.lstSylls->viewport()->mapToGlobal(at));
             QApplication::sendEvent(w.lstSylls->viewport(), &event);
         }},
        {"Menu key", [](editor::EditorWindow& w) { QTest::keyClick(w.lstSylls, Qt::Key_Menu); }},
        {"Shift+F10", [](editor::EditorWindow& w) { QTest::keyClick(w.lstSylls, Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const auto& way : ways) {
        // The menu must be closed before each way is tried, or one left open would pass for the
        // next.
        ASSERT_FALSE(menu().isVisible()) << way.name;
        way.open(window);
        // The way has returned while the menu is still up, so the menu has to open without waiting
        // for a choice; a blocking exec() would hang the test here.
        EXPECT_TRUE(menu().isVisible()) << way.name;
        QStringList texts;
        for (const QAction* action : menu().actions()) texts << action->text();
        // The empty text in the middle is the separator.
        EXPECT_EQ(texts, (QStringList{QStringLiteral("&Import lyrics…"), QStringLiteral("&Export lyrics…"), QString(),
                                      QStringLiteral("&Shift times…"), QStringLiteral("&Calibrate taps…"),
                                      QStringLiteral("Snap &presses to onsets")}))
            << way.name;
        menu().hide();
    }
    // F10 alone is not the menu's key.
    QTest::keyClick(window.lstSylls, Qt::Key_F10);
    EXPECT_FALSE(menu().isVisible());
}

TEST_F(EditorListMenu, ImportOffersEveryReadableFormatFromTheAudioFilesFolder) {
    trigger("actImportLyrics");  // cancelled
    ASSERT_EQ(editor.dialogs.asked().size(), 1u);
    const ui::OpenFileRequest& request = editor.dialogs.asked().front();
    // Compared as QDir, so that a slash at the end of the path makes no difference.
    EXPECT_EQ(QDir(request.directory), QDir(editor.path(QString())));
    // The filter alternates between a label and its patterns, so 12 parts make 6 choices. The
    // first one joins seven patterns for five formats, as some formats have more than one
    // extension.
    const QStringList parts = request.filter.split(QLatin1Char('|'));
    ASSERT_GE(parts.size(), 2);
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("All lyrics files ("))) << parts[0].toStdString();
    EXPECT_EQ(
        parts[1].split(QLatin1Char(';')),
        (QStringList{QStringLiteral("*.SBT"), QStringLiteral("*.LRC"), QStringLiteral("*.TXT"), QStringLiteral("*.KAR"),
                     QStringLiteral("*.MID"), QStringLiteral("*.MIDI"), QStringLiteral("*.JSON")}));
    EXPECT_EQ(parts.size(), 12);  // all, then one choice for each of the five formats
    EXPECT_TRUE(editor.boxes.asked().empty());
    EXPECT_EQ(window.lstSylls->count(), 0);
}

// The fixture is copied into the song's folder as savedAs, the name the messages must show.
struct ImportCase {
    const char* name;
    const char* fixture;
    const char* savedAs;
    const char* songname;
    const char* author;
    std::vector<Record> records;
    const char* warning;  // "" when the import mends nothing
};

// Lets GoogleTest print a failing case by name instead of as raw bytes. It is found through the
// type's namespace, so it must stay beside ImportCase.
void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.name; }

// The line break belongs to the last syllable of a line: in the UltraStar song "Twin" has none and
// "kle" closes the line.
const ImportCase kImports[] = {
    {"Lrc",
     "lrc_with_untimed_line.lrc",
     "rain.lrc",
     "Rain Song",
     "Cloud",
     {{"Drip\r\n", 1000}, {"Drop\r\n", 2500}},
     "Line 5 has no time tag"},
    {"UltraStar",
     "ultrastar_two_lines.txt",
     "star.txt",
     "Star Song",
     "Singer",
     {{"Twin", 1000}, {"kle\r\n", 1400}, {"star\r\n", 1800}},
     ""},
};

// A suite of its own, since GoogleTest does not allow TEST_F and TEST_P under one suite name.
class EditorListImport : public EditorListMenu, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(EditorListImport, IntoAnEmptyListFillsTheWindowWithoutAskingAndWritesNothing) {
    const ImportCase& c = GetParam();
    // The window is already open at this point, so the syllables can come from the import alone.
    editor.writeFile(QString::fromLatin1(c.savedAs), fixtureBytes(c.fixture));
    importFile(QString::fromLatin1(c.savedAs));

    EXPECT_EQ(window.txtSongname->text(), QString::fromLatin1(c.songname));
    EXPECT_EQ(window.txtAuthor->text(), QString::fromLatin1(c.author));
    expectTable(c.records);
    // Without a warning the import stays silent; with one, a single information box names the file
    // and carries the warning in its detail.
    if (*c.warning == '\0') {
        EXPECT_TRUE(editor.boxes.asked().empty());
    } else {
        ASSERT_EQ(editor.boxes.asked().size(), 1u);
        EXPECT_EQ(editor.boxes.asked()[0].icon, MessageIcon::Information);
        EXPECT_TRUE(editor.boxes.asked()[0].text.contains(QString::fromLatin1(c.savedAs)));
        EXPECT_TRUE(editor.boxes.asked()[0].detail.contains(QString::fromLatin1(c.warning)))
            << editor.boxes.asked()[0].detail.toStdString();
    }
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), "<missing>");

    // The import is a change: closing asks, and No keeps the window open.
    editor.boxes.clear();
    editor.boxes.queue(MessageAnswer::No);
    window.reject();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_TRUE(window.isVisible());
}

TEST_P(EditorListImport, IntoAFullListAsksAndNoChangesNothing) {
    const ImportCase& c = GetParam();
    fillWindow();
    editor.writeFile(QString::fromLatin1(c.savedAs), fixtureBytes(c.fixture));
    editor.boxes.queue(MessageAnswer::No);
    importFile(QString::fromLatin1(c.savedAs));

    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    const ui::MessageRequest& question = editor.boxes.asked()[0];
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    // The second of Yes and No is No, so pressing Enter by habit keeps the list.
    EXPECT_TRUE(question.secondButtonIsDefault);
    EXPECT_TRUE(question.text.contains(QString::fromLatin1(c.savedAs))) << question.text.toStdString();
    // The two syllables typed by fillWindow, not the number in the file.
    EXPECT_TRUE(question.text.contains(QStringLiteral("2 syllables"))) << question.text.toStdString();
    // For UltraStar the warning is empty, and contains() is true for an empty string, so this line
    // checks the LRC case alone.
    EXPECT_TRUE(question.detail.contains(QString::fromLatin1(c.warning)));
    expectOldSongKept();
}

TEST_P(EditorListImport, IntoAFullListAnsweredYesReplacesHeaderAndSyllables) {
    const ImportCase& c = GetParam();
    fillWindow();
    editor.writeFile(QString::fromLatin1(c.savedAs), fixtureBytes(c.fixture));
    editor.boxes.queue(MessageAnswer::Yes);
    importFile(QString::fromLatin1(c.savedAs));

    EXPECT_EQ(editor.boxes.asked().size(), 1u);  // the warnings stood in the question
    EXPECT_EQ(window.txtSongname->text(), QString::fromLatin1(c.songname));
    EXPECT_EQ(window.txtAuthor->text(), QString::fromLatin1(c.author));
    // The old 700 in slot 1 must have given way to 1000, the first time in both files.
    expectTable(c.records);
    EXPECT_EQ(editor.readFile(QStringLiteral("song.sbt")), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Formats, EditorListImport, ::testing::ValuesIn(kImports),
                         [](const ::testing::TestParamInfo<ImportCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(EditorListMenu, AFileThatCannotBeReadIsReportedAndChangesNothing) {
    const struct {
        const char* name;
        const char* fixture;  // nullptr: the file does not exist
        const char* reason;   // part of the message
    } cases[] = {
        {"damaged.lrc", "lrc_utf16le_cut_off.lrc", "cannot be imported: "},
        {"gone.lrc", nullptr, "cannot be imported: "},
        {"notes.doc", "plain_notes.txt", "does not say which kind of lyrics file"},
    };
    // Filled once for the three cases: each must leave the song as it was, so the next one starts
    // from the same state.
    fillWindow();
    for (const auto& c : cases) {
        if (c.fixture) editor.writeFile(QString::fromLatin1(c.name), fixtureBytes(c.fixture));
        editor.boxes.clear();
        importFile(QString::fromLatin1(c.name));
        // One message and no Yes/No question: the file is read before the user is asked about
        // replacing the list.
        ASSERT_EQ(editor.boxes.asked().size(), 1u) << c.name;
        const ui::MessageRequest& message = editor.boxes.asked()[0];
        EXPECT_EQ(message.title, QStringLiteral("Import lyrics"));
        EXPECT_EQ(message.icon, MessageIcon::Exclamation);
        EXPECT_TRUE(message.text.startsWith(QString::fromLatin1(c.name))) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QString::fromLatin1(c.reason))) << message.text.toStdString();
        EXPECT_TRUE(message.text.endsWith(QStringLiteral("The list and the header boxes are unchanged.")));
        expectOldSongKept();
    }
}

}  // namespace
}  // namespace syllabeat::testing
