// Ctrl+S and Ctrl+Shift+S in the syllable list, on the real window over a song with tones at
// known times: the selected syllable's time onto the onset in reach and back.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "onset_song.h"

namespace syllabeat::testing {
namespace {

using lyrics::SlotValue;
using ui::MessageAnswer;

class ListSnap : public ::testing::Test {
protected:
    // The tone song with three syllables at these times; its onsets once found, one at each
    // tone, and null otherwise (the tests index them by tone).
    std::shared_ptr<const std::vector<double>> openSong(const std::vector<std::string>& times) {
        const QString audio = editor.path(QStringLiteral("song.wav"));
        if (!QFile::exists(audio)) {
            EXPECT_TRUE(writeOnsetSong(audio));
        }
        editor.writeFile(QStringLiteral("song.sbt"), lyricsBytes("WAV", "Song", "2026", "Band", "Me",
                                                                 {{"a", times[0]}, {"b", times[1]}, {"c", times[2]}}));
        editor.open(audio);
        std::shared_ptr<const std::vector<double>> onsets = foundOnsets(window());
        EXPECT_TRUE(onsets);
        if (onsets && onsets->size() != kToneStartsS.size()) {
            ADD_FAILURE() << "found " << onsets->size() << " likely starts, not one at each of the "
                          << kToneStartsS.size() << " tones";
            return nullptr;
        }
        return onsets;
    }
    editor::EditorWindow& window() { return editor.window(); }
    void press(int entry, Qt::KeyboardModifiers modifiers) {
        window().lstSylls->setFocus();
        window().lstSylls->setCurrentRow(entry);
        QTest::keyClick(window().lstSylls, Qt::Key_S, modifiers);
    }
    EditorFixture editor;
};

struct ListSnapRow {
    const char* name;
    std::vector<std::string> times;
    int entry;
    std::optional<int> onset;  // the index of the onset it snaps to; nothing: it stays
};

const ListSnapRow kRows[] = {
    {"the onset in reach", {"1000", "1230", "2000"}, 1, 1},
    {"not at or after the next syllable's time", {"1000", "1400", "1450"}, 1, 1},
    {"the last syllable: bounded before only", {"1000", "1400", "2150"}, 2, 3},
    {"no onset within 120 ms", {"1000", "1800", "2100"}, 1, std::nullopt},
    {"an untimed syllable", {"1000", " 0 ", "2100"}, 1, std::nullopt},
};

TEST_F(ListSnap, CtrlSMovesTheSelectedTimeToTheOnsetInReachAndCtrlShiftSPutsItBack) {
    for (const ListSnapRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<const std::vector<double>> onsets = openSong(row.times);
        ASSERT_TRUE(onsets);
        const int slot = row.entry + 1;
        const SlotValue before = editor.timeOf(slot);
        const QString entryBefore = editor.entries()[row.entry];

        press(row.entry, Qt::ControlModifier);
        if (!row.onset) {
            EXPECT_EQ(editor.timeOf(slot), before);
            EXPECT_EQ(editor.entries()[row.entry], entryBefore);
            press(row.entry, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(editor.timeOf(slot), before);
            continue;
        }
        const double snapped = std::floor((*onsets)[*row.onset] * 1000.0);
        EXPECT_EQ(editor.timeOf(slot), SlotValue::fromNumber(snapped));
        EXPECT_TRUE(editor.entries()[row.entry].endsWith(QString::number(snapped) + QStringLiteral(" ms")))
            << editor.entries()[row.entry].toStdString();

        press(row.entry, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(lyrics::AsNumber(editor.timeOf(slot)), lyrics::AsNumber(before));
        EXPECT_EQ(editor.entries()[row.entry], entryBefore);
        // Nothing left to put back.
        press(row.entry, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(lyrics::AsNumber(editor.timeOf(slot)), lyrics::AsNumber(before));
    }
}

TEST_F(ListSnap, ASnapIsAChangeAndATimeMovedSinceIsNotPutBack) {
    const std::shared_ptr<const std::vector<double>> onsets = openSong({"1000", "1540", "2000"});
    ASSERT_TRUE(onsets);
    press(1, Qt::ControlModifier);
    const double snapped = std::floor((*onsets)[2] * 1000.0);
    ASSERT_EQ(editor.timeOf(2), SlotValue::fromNumber(snapped));
    editor.boxes.queue(MessageAnswer::No);
    window().cmdCancel->click();
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.boxes.asked()[0].text, QStringLiteral("Discard the changes to the lyrics of this song?"));
    ASSERT_TRUE(window().isVisible());
    // Moved by hand after the snap: Ctrl+Shift+S leaves the user's time alone.
    QTest::keyClick(window().lstSylls, Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(editor.timeOf(2), SlotValue::fromNumber(snapped + 10));
    press(1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.timeOf(2), SlotValue::fromNumber(snapped + 10));
    EXPECT_TRUE(window().lstSylls->toolTip().contains(QLatin1String("Ctrl+Shift+S")));
}

}  // namespace
}  // namespace syllabeat::testing
