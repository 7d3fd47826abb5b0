// Ctrl+Enter (a pass that times from the selected syllable on) and Ctrl+Space (hear the
// selected syllable) in the syllable list, through real key events on the real engine with
// the null output.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "editor/syllable_range.h"
#include "editor_fixture.h"
#include "media/audio_engine.h"

namespace syllabeat::testing {
namespace {

using editor::PassState;
using lyrics::SlotValue;
using ui::MessageAnswer;

media::EngineOptions nullOutput() {
    media::EngineOptions options;
    options.output = media::OutputKind::Null;
    return options;
}

// Forty seconds of sound; the syllables' times are the ones the rows below speak of.
const QString kSong = QStringLiteral(SYLLABEAT_FIXTURES "/media/forty_seconds.wma");

class ListPlayKeys : public ::testing::Test {
public:
    ListPlayKeys() : engine(media::createAudioEngine(nullOutput())) { editor.windowPlayer = engine.get(); }
    ~ListPlayKeys() override { engine->stop(); }

    // A loaded song whose five syllables have the given times (" 0 " for none).
    void open(const std::vector<std::string>& times) {
        const QString audio = editor.path(QStringLiteral("song.wma"));
        ASSERT_TRUE(QFile::copy(kSong, audio));
        std::vector<std::pair<std::string, std::string>> records;
        const char* texts[] = {"a", "b", "c", "d", "e"};
        for (std::size_t i = 0; i < times.size(); ++i) records.emplace_back(texts[i], times[i]);
        editor.writeFile(QStringLiteral("song.sbt"), lyricsBytes("WMA", "Song", "2026", "Band", "Me", records));
        editor.open(audio);
        ASSERT_EQ(window().lstSylls->count(), static_cast<int>(times.size()));
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    // A fresh window and song for the next row of a table, as if the editor had been closed.
    void reopen(const std::vector<std::string>& times) {
        editor.close();
        QFile::remove(editor.path(QStringLiteral("song.wma")));
        engine->stop();
        editor.state = {};
        open(times);
    }
    editor::EditorWindow& window() { return editor.window(); }
    void selectInList(int entry) {
        window().lstSylls->setFocus();
        window().lstSylls->setCurrentRow(entry);
    }
    std::vector<SlotValue> times(int n) const {
        std::vector<SlotValue> all;
        for (int slot = 1; slot <= n; ++slot) all.push_back(editor.timeOf(slot));
        return all;
    }
    // Waits, with a deadline far beyond what the engine needs, until the player leaves playing.
    bool waitUntilNotPlaying() {
        return QTest::qWaitFor([this] { return engine->playState() != media::kPlaying; }, 15000);
    }

    std::unique_ptr<media::MediaPlayer> engine;
    EditorFixture editor;
};

struct FromHereRow {
    const char* name;
    std::vector<std::string> times;
    int entry;        // selected before Ctrl+Enter
    double startsAt;  // seconds the song plays from
};

const FromHereRow kFromHere[] = {
    {"3 s before the syllable before it", {" 1000 ", " 2000 ", " 9000 ", " 9500 ", " 12000 "}, 3, 6.0},
    {"the first syllable: from the beginning", {" 1000 ", " 2000 ", " 9000 ", " 9500 ", " 12000 "}, 0, 0.0},
    {"a syllable before it that was sung under 3 s in: from the beginning",
     {" 1000 ", " 2000 ", " 9000 ", " 9500 ", " 12000 "},
     1,
     0.0},
    {"an untimed syllable before it: the last timed one before that",
     {" 1000 ", " 8000 ", " 0 ", " 0 ", " 0 "},
     3,
     5.0},
};

TEST_F(ListPlayKeys, CtrlEnterTimesFromTheSelectedSyllableAndKeepsTheTimesBeforeIt) {
    for (const FromHereRow& row : kFromHere) {
        SCOPED_TRACE(row.name);
        reopen(row.times);
        const std::vector<SlotValue> before = times(5);
        selectInList(row.entry);
        QTest::keyClick(window().lstSylls, Qt::Key_Return, Qt::ControlModifier);

        ASSERT_EQ(window().passState(), PassState::Running);
        EXPECT_TRUE(editor.boxes.asked().empty());  // no confirmation: the user chose where
        EXPECT_EQ(engine->playState(), media::kPlaying);
        EXPECT_GE(engine->position(), row.startsAt);
        EXPECT_LT(engine->position(), row.startsAt + 1.0);
        EXPECT_EQ(editor.state.SylPos, row.entry);
        EXPECT_EQ(window().selectedEntry(), row.entry);

        QTest::qWait(20);
        QTest::keyClick(window().cmdNext, Qt::Key_Return);
        const std::vector<SlotValue> afterPress = times(5);
        for (int slot = 1; slot <= 5; ++slot) {
            SCOPED_TRACE(slot);
            if (slot == row.entry + 1) {
                ASSERT_TRUE(afterPress[slot - 1].isNumber());
                EXPECT_GE(*lyrics::AsNumber(afterPress[slot - 1]), 1000.0 * row.startsAt);
            } else {
                EXPECT_EQ(afterPress[slot - 1], before[slot - 1]);
            }
        }
        EXPECT_EQ(editor.state.SylPos, row.entry + 1);

        // Backspace takes the press back and stops at the syllable the pass began at.
        QTest::keyClick(window().cmdNext, Qt::Key_Backspace);
        EXPECT_EQ(times(5), before);
        EXPECT_EQ(editor.state.SylPos, row.entry);
        EXPECT_EQ(window().selectedEntry(), row.entry);
        QTest::keyClick(window().cmdNext, Qt::Key_Backspace);
        EXPECT_EQ(times(5), before);
        EXPECT_EQ(window().selectedEntry(), row.entry);
    }
}

TEST_F(ListPlayKeys, CtrlEnterOnTheKeypadAndWithoutASelection) {
    open({" 1000 ", " 2000 ", " 9000 ", " 9500 ", " 12000 "});
    window().lstSylls->setFocus();
    window().lstSylls->clearSelection();
    editor.boxes.queue(MessageAnswer::Ok);
    QTest::keyClick(window().lstSylls, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_EQ(editor.boxes.asked().size(), 1u);
    EXPECT_EQ(editor.boxes.asked()[0].text, QStringLiteral("Please select the syllable to time from."));
    EXPECT_EQ(window().passState(), PassState::Ready);
    EXPECT_NE(engine->playState(), media::kPlaying);

    selectInList(2);
    QTest::keyClick(window().lstSylls, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(window().passState(), PassState::Running);
    EXPECT_EQ(editor.state.SylPos, 2);
}

TEST_F(ListPlayKeys, CtrlEnterDuringThePassPressesNextSyllable) {
    open({" 1000 ", " 2000 ", " 9000 ", " 9500 ", " 12000 "});
    selectInList(3);
    QTest::keyClick(window().lstSylls, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(editor.state.SylPos, 3);
    QTest::qWait(20);
    QTest::keyClick(window().cmdNext, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(editor.state.SylPos, 4);  // timed the next syllable, did not begin again
    EXPECT_EQ(window().passState(), PassState::Running);
}

struct HearRow {
    const char* name;
    std::vector<std::string> times;
    int entry;
    double from;
    double to;
};

const HearRow kHear[] = {
    {"up to the next syllable", {" 1000 ", " 1500 ", " 2100 "}, 0, 1.0, 1.5},
    {"the last syllable: a few seconds",
     {" 1000 ", " 1500 ", " 2100 "},
     2,
     2.1,
     2.1 + editor::SyllablePreview::kOpenEndSeconds},
    {"an untimed syllable after it is sung in the same stretch", {" 1000 ", " 0 ", " 2100 "}, 0, 1.0, 2.1},
};

TEST_F(ListPlayKeys, CtrlSpacePlaysTheSelectedSyllableUpToTheNext) {
    for (const HearRow& row : kHear) {
        SCOPED_TRACE(row.name);
        reopen(row.times);
        const std::vector<SlotValue> before = times(static_cast<int>(row.times.size()));
        selectInList(row.entry);
        QTest::keyClick(window().lstSylls, Qt::Key_Space, Qt::ControlModifier);
        ASSERT_EQ(engine->playState(), media::kPlaying);
        EXPECT_TRUE(window().preview().running());
        EXPECT_GE(engine->position(), row.from);
        EXPECT_LT(engine->position(), row.to);

        ASSERT_TRUE(waitUntilNotPlaying());
        EXPECT_EQ(engine->playState(), media::kPaused);
        EXPECT_FALSE(window().preview().running());
        // Paused once the end was heard, within the few milliseconds a timer may be late.
        EXPECT_GE(engine->position(), row.to);
        EXPECT_LT(engine->position(), row.to + 0.25);
        EXPECT_EQ(times(static_cast<int>(row.times.size())), before);
        EXPECT_EQ(window().passState(), PassState::Ready);
        EXPECT_TRUE(editor.boxes.asked().empty());
    }
}

TEST_F(ListPlayKeys, CtrlSpaceOnAnUntimedSyllablePlaysNothing) {
    open({" 1000 ", " 0 ", " 2100 "});
    selectInList(1);
    QTest::keyClick(window().lstSylls, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_NE(engine->playState(), media::kPlaying);
    EXPECT_FALSE(window().preview().running());
}

TEST_F(ListPlayKeys, StartingAPassEndsThePreview) {
    open({" 1000 ", " 1500 ", " 2100 "});
    selectInList(0);
    QTest::keyClick(window().lstSylls, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(window().preview().running());
    selectInList(1);
    QTest::keyClick(window().lstSylls, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(window().preview().running());
    EXPECT_EQ(window().passState(), PassState::Running);
    // The pass plays on past where the preview would have paused.
    ASSERT_TRUE(QTest::qWaitFor([this] { return engine->position() > 1.7; }, 15000));
    EXPECT_EQ(engine->playState(), media::kPlaying);
}

struct StretchRow {
    const char* name;
    std::vector<double> timesMs;  // 0: untimed
    int slot;
    std::optional<std::pair<double, double>> stretch;
};

TEST(SyllableStretch, FromItsTimeToTheNextLaterTime) {
    const StretchRow rows[] = {
        {"the next syllable's time", {1000, 1500}, 1, std::pair{1.0, 1.5}},
        {"the last syllable: the open end", {1000, 1500}, 2, std::pair{1.5, 4.5}},
        {"an untimed syllable is skipped", {1000, 0, 2000}, 1, std::pair{1.0, 2.0}},
        {"a next syllable timed earlier: the open end", {1000, 900}, 1, std::pair{1.0, 4.0}},
        {"an untimed syllable has no stretch", {1000, 0, 2000}, 2, std::nullopt},
        {"outside the records", {1000}, 2, std::nullopt},
    };
    for (const StretchRow& row : rows) {
        SCOPED_TRACE(row.name);
        lyrics::Sylls table;
        for (std::size_t i = 0; i < row.timesMs.size(); ++i) {
            table.SetTime(static_cast<int>(i) + 1, SlotValue::fromNumber(row.timesMs[i]));
        }
        const auto stretch = editor::syllableStretch(table, row.slot, static_cast<int>(row.timesMs.size()), 3.0);
        ASSERT_EQ(stretch.has_value(), row.stretch.has_value());
        if (!stretch) continue;
        EXPECT_DOUBLE_EQ(stretch->fromSeconds, row.stretch->first);
        EXPECT_DOUBLE_EQ(stretch->toSeconds, row.stretch->second);
    }
}

}  // namespace
}  // namespace syllabeat::testing
