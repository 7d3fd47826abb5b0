// "Calibrate taps": clicks through the real engine (null output), presses sent as real key
// and mouse events once the engine's position has passed a click by a chosen lag, and the
// lag the dialog stores; the ways to open it from the editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "editor/editor_messages.h"
#include "editor/tap_calibration.h"
#include "editor/tap_calibration_dialog.h"
#include "editor/timing_settings.h"
#include "editor_fixture.h"
#include "media/audio_engine.h"

namespace syllabeat::testing {
namespace {

using editor::TapCalibration;
using editor::TapCalibrationDialog;
using ui::MessageAnswer;

const QString kSong = QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav");

media::EngineOptions nullOutput() {
    media::EngineOptions options;
    options.output = media::OutputKind::Null;
    return options;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// How a press reaches the dialog.
enum class PressBy { Space, Enter, Mouse };

class TapCalibrationRun : public ::testing::Test {
public:
    TapCalibrationRun() : engine(media::createAudioEngine(nullOutput())) {
        // The editor had its song set and the player's speed and key sliders moved.
        EXPECT_TRUE(engine->setFile(kSong).ok());
        engine->setRate(0.8);
        engine->setKey(-3);
        dialog = std::make_unique<TapCalibrationDialog>(nullptr, *engine);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    ~TapCalibrationRun() override {
        dialog.reset();
        engine->stop();
        editor::storeTapCalibration({});
    }

    void start() {
        dialog->cmdCalibrate->click();
        ASSERT_TRUE(dialog->running()) << dialog->lblTapLag->text().toStdString();
        EXPECT_EQ(engine->rate(), 1.0);  // the clicks' times hold at normal speed only
        EXPECT_EQ(engine->key(), 0);     // the clicks sound in their own key
        EXPECT_EQ(QApplication::focusWidget(), dialog->cmdTap);
    }
    // Waits until the listener hears the click lagS ago, then presses.
    void pressAfter(int click, double lagS, PressBy by) {
        const double clickS = editor::calibrationClickTimes()[static_cast<std::size_t>(click)];
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->position() >= clickS + lagS; }, 10000)) << "click " << click;
        lags.push_back(engine->position() - clickS);
        switch (by) {
        case PressBy::Space: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); break;
        case PressBy::Enter: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
        case PressBy::Mouse: QTest::mouseClick(dialog->cmdTap, Qt::LeftButton); break;
        }
    }
    bool waitForTheEnd() {
        return QTest::qWaitFor([this] { return !dialog->running(); }, 20000);
    }
    // Whatever the run did, the player is back as the editor left it.
    void expectSongGivenBack() {
        EXPECT_EQ(engine->file(), kSong);
        EXPECT_NE(engine->playState(), media::kPlaying);
        EXPECT_EQ(engine->rate(), 0.8);
        EXPECT_EQ(engine->key(), -3);
    }

    std::unique_ptr<media::MediaPlayer> engine;
    std::unique_ptr<TapCalibrationDialog> dialog;
    std::vector<double> lags;  // how long after its click each press was sent
};

TEST_F(TapCalibrationRun, StoresTheMedianLagOfThePressesAndShowsIt) {
    editor::storeTapCalibration({});
    EXPECT_EQ(dialog->lblTapLag->text(), QStringLiteral("Not calibrated: presses are taken as they come."));
    start();
    const PressBy ways[] = {PressBy::Space, PressBy::Enter, PressBy::Mouse};
    for (int click = 0; click < editor::kCalibrationClicks; ++click) pressAfter(click, 0.150, ways[click % 3]);
    EXPECT_EQ(dialog->lblPresses->text(), QStringLiteral("Presses: 16"));
    ASSERT_TRUE(waitForTheEnd());

    const TapCalibration stored = editor::storedTapCalibration();
    EXPECT_NEAR(stored.lagMs, 150.0, 40.0);
    // Dated at their input: the lag is the one the presses were sent at, whatever the
    // event loop did between the press and its handler.
    EXPECT_NEAR(stored.lagMs, median(lags) * 1000.0, 5.0);
    EXPECT_LT(stored.spreadMs, 40.0);
    EXPECT_EQ(dialog->lblTapLag->text(), editor::calibrationSummary(stored));
    EXPECT_TRUE(dialog->lblTapLag->text().startsWith(QStringLiteral("Your presses come ")));
    expectSongGivenBack();
    EXPECT_TRUE(dialog->cmdCalibrate->isEnabled());
    EXPECT_FALSE(dialog->cmdTap->isEnabled());
}

TEST_F(TapCalibrationRun, TooFewPressesAreRefusedAndNothingIsStored) {
    editor::storeTapCalibration({120.0, 20.0});
    start();
    for (int click = 0; click < 5; ++click) pressAfter(click * 3, 0.150, PressBy::Space);
    ASSERT_TRUE(waitForTheEnd());
    EXPECT_EQ(dialog->lblTapLag->text(), QStringLiteral("Only 5 of the 16 clicks had a press; try again."));
    EXPECT_EQ(editor::storedTapCalibration(), (TapCalibration{120.0, 20.0}));
    expectSongGivenBack();
}

struct CloseRow {
    const char* name;
    std::function<void(TapCalibrationDialog&)> close;
};

TEST_F(TapCalibrationRun, ClosingDuringARunStopsTheClicksAndStoresNothing) {
    const CloseRow rows[] = {
        {"Close", [](TapCalibrationDialog& d) { d.cmdClose->click(); }},
        {"Escape", [](TapCalibrationDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"the close box", [](TapCalibrationDialog& d) { d.close(); }},
    };
    editor::storeTapCalibration({120.0, 20.0});
    for (const CloseRow& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        start();
        for (int click = 0; click < 3; ++click) pressAfter(click, 0.150, PressBy::Enter);
        row.close(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->running());
        expectSongGivenBack();
        // Nothing is stored later either, when the track would have ended.
        QTest::qWait(200);
        EXPECT_EQ(editor::storedTapCalibration(), (TapCalibration{120.0, 20.0}));
        lags.clear();
    }
}

TEST_F(TapCalibrationRun, ResetStoresNoLag) {
    editor::storeTapCalibration({172.0, 31.0});
    TapCalibrationDialog fresh(nullptr, *engine);
    EXPECT_EQ(fresh.lblTapLag->text(), QStringLiteral("Your presses come 172 ms after the sound (spread 31 ms)."));
    fresh.cmdResetLag->click();
    EXPECT_EQ(editor::storedTapCalibration(), TapCalibration{});
    EXPECT_EQ(fresh.lblTapLag->text(), QStringLiteral("Not calibrated: presses are taken as they come."));
}

TEST(TapCalibrationFailure, ClicksThatCannotPlaySayWhyAndGiveTheSongBack) {
    FakeMediaPlayer player;
    ASSERT_TRUE(player.setFile(QStringLiteral("/songs/song.mp3")).ok());
    player.failPlayWith = QStringLiteral("no sound device");
    editor::storeTapCalibration({120.0, 20.0});
    TapCalibrationDialog dialog(nullptr, player);
    dialog.cmdCalibrate->click();
    EXPECT_FALSE(dialog.running());
    EXPECT_EQ(dialog.lblTapLag->text(),
              QStringLiteral("The clicks could not be played (no sound device). Nothing was stored; check the sound "
                             "and try again."));
    EXPECT_EQ(player.file(), QStringLiteral("/songs/song.mp3"));
    EXPECT_EQ(editor::storedTapCalibration(), (TapCalibration{120.0, 20.0}));
    editor::storeTapCalibration({});
}

// Closes the calibration dialog as soon as it shows, counting how often it did.
void closeCalibrationWhenShown(int& shown) {
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<TapCalibrationDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Calibrate taps"));
        ++shown;
        dialog->cmdClose->click();
    });
}

TEST(TapCalibrationDoors, TheListMenuEntryOpensTheDialog) {
    EditorFixture editor;
    editor::EditorWindow& window = editor.open();
    auto* action = window.findChild<QAction*>(QStringLiteral("actCalibrateTaps"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("&Calibrate taps…"));
    int shown = 0;
    closeCalibrationWhenShown(shown);
    action->trigger();
    EXPECT_EQ(shown, 1);
}

struct ConfirmationRow {
    const char* name;
    MessageAnswer afterCalibrating;
    bool passRuns;
};

TEST(TapCalibrationDoors, TheStartConfirmationsButtonCalibratesAndAsksAgain) {
    const ConfirmationRow rows[] = {
        {"then OK starts the pass", MessageAnswer::Ok, true},
        {"then Cancel starts nothing", MessageAnswer::Cancel, false},
    };
    for (const ConfirmationRow& row : rows) {
        SCOPED_TRACE(row.name);
        EditorFixture editor;
        editor::EditorWindow& window = editor.open();
        window.txtFile->setText(QStringLiteral("/songs/song.mp3"));
        window.txtSyll->setText(QStringLiteral("one"));
        window.cmdAdd->click();
        editor.boxes.queue(MessageAnswer::Extra);
        editor.boxes.queue(row.afterCalibrating);
        int shown = 0;
        closeCalibrationWhenShown(shown);
        window.cmdStart->click();
        EXPECT_EQ(shown, 1);
        ASSERT_EQ(editor.boxes.asked().size(), 2u);
        for (const ui::MessageRequest& asked : editor.boxes.asked()) {
            EXPECT_EQ(asked.title, QStringLiteral("Start making karaoke of it!"));
            EXPECT_EQ(asked.extraButton, QStringLiteral("Calibrate taps…"));
        }
        EXPECT_EQ(window.passState() == editor::PassState::Running, row.passRuns);
    }
}

// The real box shows the extra button beside OK and Cancel, and answers Extra for it.
TEST(TapCalibrationDoors, TheRealConfirmationHasTheButton) {
    struct Row {
        const char* button;
        MessageAnswer answer;
    };
    const Row rows[] = {{"Calibrate taps…", MessageAnswer::Extra}, {"OK", MessageAnswer::Ok}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        QStringList seen;
        QTimer::singleShot(0, [&seen, &row] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QPushButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                const QString text = button->text().remove(QLatin1Char('&'));  // access keys vary by style
                seen << text;
                if (text == QString::fromUtf8(row.button)) chosen = qobject_cast<QPushButton*>(button);
            }
            ASSERT_NE(chosen, nullptr);
            chosen->click();
        });
        ui::QtMessageBoxes boxes;
        EXPECT_EQ(boxes.ask(nullptr, editor::messages::startConfirmation()), row.answer);
        seen.sort();
        EXPECT_EQ(seen,
                  (QStringList{QStringLiteral("Calibrate taps…"), QStringLiteral("Cancel"), QStringLiteral("OK")}));
    }
}

}  // namespace
}  // namespace syllabeat::testing
