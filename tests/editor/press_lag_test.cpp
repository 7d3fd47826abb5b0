// NEXT SYLLABLE presses on the real engine (null output) over a song with tones at known
// times: each press is dated back by the stored lag, never before the previous syllable or
// the pass's start, and with "Snap presses to onsets" on it lands on the onset in reach, which
// Backspace and Ctrl+Shift+S undo.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "editor/timing_settings.h"
#include "editor_fixture.h"
#include "media/audio_engine.h"
#include "onset_song.h"

namespace syllabeat::testing {
namespace {

using editor::PassState;
using lyrics::SlotValue;

constexpr int kDeadlineMs = 15000;

media::EngineOptions nullOutput() {
    media::EngineOptions options;
    options.output = media::OutputKind::Null;
    return options;
}

class PressLag : public ::testing::Test {
public:
    PressLag() : engine(media::createAudioEngine(nullOutput())) { editor.windowPlayer = engine.get(); }
    ~PressLag() override {
        engine->stop();
        editor::storeTapCalibration({});
        editor::setSnapPressesToOnsets(false);
    }

    // The tone song with three syllables at these times, the window active.
    void open(const std::vector<std::string>& times) {
        editor.close();
        engine->stop();
        editor.state = {};
        const QString audio = editor.path(QStringLiteral("song.wav"));
        if (!QFile::exists(audio)) {
            ASSERT_TRUE(writeOnsetSong(audio));
        }
        editor.writeFile(QStringLiteral("song.sbt"), lyricsBytes("WAV", "Song", "2026", "Band", "Me",
                                                                 {{"a", times[0]}, {"b", times[1]}, {"c", times[2]}}));
        editor.open(audio);
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    editor::EditorWindow& window() { return editor.window(); }
    // Ctrl+Enter on entry: a pass from it, without the START question.
    void timeFrom(int entry) {
        window().lstSylls->setFocus();
        window().lstSylls->setCurrentRow(entry);
        QTest::keyClick(window().lstSylls, Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(window().passState(), PassState::Running);
    }
    bool playedTo(double seconds) {
        return QTest::qWaitFor([&] { return engine->position() >= seconds; }, kDeadlineMs);
    }
    // A press of NEXT SYLLABLE; where the window heard it, in milliseconds.
    double pressNext() {
        QTest::keyClick(window().cmdNext, Qt::Key_Return);
        return 1000.0 * editor.state.songpos;
    }

    std::unique_ptr<media::MediaPlayer> engine;
    EditorFixture editor;
};

struct LagRow {
    const char* name;
    std::vector<std::string> times;
    int fromEntry;
    double pressAtS;  // 0: at once
    // The time recorded: the press less the lag, or this floor when it lies above that.
    std::optional<double> floorMs;
};

const LagRow kLagRows[] = {
    {"the press less the lag", {" 0 ", " 0 ", " 0 "}, 0, 0.5, std::nullopt},
    {"never before the previous syllable's time", {"3500", " 0 ", " 0 "}, 1, 0.0, 3500},
    // Ctrl+Enter on c plays from 3 s before a's 3200 ms, b having no time.
    {"never before where the pass started", {"3200", " 0 ", " 0 "}, 2, 0.0, 200},
};

TEST_F(PressLag, EachPressIsDatedBackByTheStoredLag) {
    constexpr double kLagMs = 300;
    editor::storeTapCalibration({kLagMs, 20});
    for (const LagRow& row : kLagRows) {
        SCOPED_TRACE(row.name);
        open(row.times);
        timeFrom(row.fromEntry);
        if (row.pressAtS > 0) {
            ASSERT_TRUE(playedTo(row.pressAtS));
        }
        const double heardMs = pressNext();
        const int slot = row.fromEntry + 1;
        const double lessLag = std::floor(heardMs - kLagMs);
        if (row.floorMs) {
            ASSERT_LT(lessLag, *row.floorMs);  // else the floor does not show
            EXPECT_EQ(editor.timeOf(slot), SlotValue::fromNumber(*row.floorMs));
        } else {
            EXPECT_EQ(editor.timeOf(slot), SlotValue::fromNumber(lessLag));
        }
        EXPECT_TRUE(editor.entries()[row.fromEntry].endsWith(QString::number(*lyrics::AsNumber(editor.timeOf(slot))) +
                                                             QStringLiteral(" ms")));
    }
}

TEST_F(PressLag, TheMenuEntryTurnsSnappingOnAndItIsRemembered) {
    open({" 0 ", " 0 ", " 0 "});
    auto* entry = window().findChild<QAction*>(QStringLiteral("actSnapPresses"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Snap &presses to onsets"));
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_FALSE(entry->isChecked());
    EXPECT_TRUE(entry->toolTip().contains(QLatin1String("Ctrl+Shift+S")));
    entry->trigger();
    EXPECT_TRUE(editor::snapPressesToOnsets());
    open({" 0 ", " 0 ", " 0 "});  // a window opened later shows it on
    entry = window().findChild<QAction*>(QStringLiteral("actSnapPresses"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isChecked());
    entry->trigger();
    EXPECT_FALSE(editor::snapPressesToOnsets());
}

TEST_F(PressLag, ASnappedPressLandsOnTheOnsetAndBackspaceOrCtrlShiftSUndoIt) {
    constexpr double kLagMs = 80;
    editor::storeTapCalibration({kLagMs, 20});
    editor::setSnapPressesToOnsets(true);
    open({" 0 ", " 0 ", " 0 "});
    const std::shared_ptr<const std::vector<double>> onsets = foundOnsets(window());
    ASSERT_TRUE(onsets);
    ASSERT_EQ(onsets->size(), kToneStartsS.size());
    const double onsetMs = std::floor((*onsets)[3] * 1000.0);  // the tone at 2.2 s, alone within 0.7 s
    const SlotValue untimed = editor.timeOf(1);

    for (const bool undoByBackspace : {true, false}) {
        SCOPED_TRACE(undoByBackspace ? "Backspace" : "Ctrl+Shift+S");
        engine->stop();
        timeFrom(0);
        // Pressed a little late even after the lag, as people do.
        ASSERT_TRUE(playedTo(2.20 + kLagMs / 1000.0 + 0.030));
        const double rawMs = std::floor(pressNext() - kLagMs);
        ASSERT_LT(std::abs(rawMs - onsetMs), 120.0);  // else it is not in reach
        EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(onsetMs));
        EXPECT_TRUE(editor.entries()[0].endsWith(QString::number(onsetMs) + QStringLiteral(" ms")));

        if (undoByBackspace) {
            QTest::keyClick(window().cmdNext, Qt::Key_Backspace);
            EXPECT_EQ(editor.timeOf(1), untimed);
            EXPECT_EQ(editor.state.SylPos, 0);
        } else {
            window().lstSylls->setFocus();
            window().lstSylls->setCurrentRow(0);
            QTest::keyClick(window().lstSylls, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(rawMs));
            // And snapped again.
            QTest::keyClick(window().lstSylls, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(editor.timeOf(1), SlotValue::fromNumber(onsetMs));
        }
        window().cmdStart->click();  // Done
    }
}

}  // namespace
}  // namespace syllabeat::testing
