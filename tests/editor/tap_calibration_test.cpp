// What "Calibrate taps…" plays and how it judges a run: the clicks' times, the click track
// as the engine's decoder reads it, the verdict on the presses and the sentences shown.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "editor/tap_calibration.h"
#include "media/click_track.h"
#include "media/mono_decode.h"

namespace syllabeat::testing {
namespace {

using editor::TapCalibration;

TEST(TapCalibration, SixteenClicksAtOneHundredBeatsPerMinuteAfterASecond) {
    const std::vector<double> clicks = editor::calibrationClickTimes();
    ASSERT_EQ(clicks.size(), 16u);
    EXPECT_DOUBLE_EQ(clicks.front(), 1.0);
    for (std::size_t k = 1; k < clicks.size(); ++k) EXPECT_NEAR(clicks[k] - clicks[k - 1], 0.6, 1e-9) << k;
    EXPECT_NEAR(editor::calibrationTrackSeconds(), 10.5, 1e-9);  // half a second after the last click
}

// The first sample of each click is where the track says it is, and silence lies between.
TEST(TapCalibration, TheClickTrackSoundsExactlyAtTheClickTimes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("clicks.wav"));
    const std::vector<double> clicks = editor::calibrationClickTimes();
    ASSERT_TRUE(media::writeClickTrack(path, clicks, editor::calibrationTrackSeconds()).ok());

    media::MonoDecodeOptions options;
    options.rate = 44100;
    const media::MonoAudio audio = media::decodeMono(path, options);
    ASSERT_TRUE(audio.ok()) << audio.error.toStdString();
    EXPECT_NEAR(audio.seconds(), 10.5, 0.001);

    std::vector<double> starts;
    bool inClick = false;
    std::size_t quietFor = 0;
    for (std::size_t i = 0; i < audio.samples.size(); ++i) {
        const bool loud = std::fabs(audio.samples[i]) > 1e-3f;
        if (loud && !inClick) starts.push_back(static_cast<double>(i) / audio.rate);
        quietFor = loud ? 0 : quietFor + 1;
        inClick = loud || (inClick && quietFor < 100);  // a sine crosses zero within a click
    }
    ASSERT_EQ(starts.size(), clicks.size());
    for (std::size_t k = 0; k < clicks.size(); ++k) EXPECT_NEAR(starts[k], clicks[k], 0.0005) << "click " << k;
}

TEST(TapCalibration, AnUnwritableTrackSaysWhere) {
    const double clicks[] = {0.5};
    const media::Outcome written =
        media::writeClickTrack(QStringLiteral("/nonexistent/folder/clicks.wav"), clicks, 1.0);
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(written.error.contains(QStringLiteral("/nonexistent/folder/clicks.wav")));
}

struct SummaryRow {
    TapCalibration stored;
    const char* text;
};

TEST(TapCalibration, TheStoredLagInWords) {
    const SummaryRow rows[] = {
        {{172.4, 31.0}, "Your presses come 172 ms after the sound (spread 31 ms)."},
        {{99.6, 0.4}, "Your presses come 100 ms after the sound (spread 0 ms)."},
        {{0.0, 0.0}, "Not calibrated: presses are taken as they come."},
        {{0.3, 12.0}, "Your presses come with the sound (spread 12 ms): nothing is taken off them."},
    };
    for (const SummaryRow& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(editor::calibrationSummary(row.stored).toStdString(), row.text);
    }
}

struct VerdictRow {
    const char* name;
    std::vector<double> lagsMs;  // one press this long after each click, in order; NaN: no press
    bool stored;
    double lagMs;
    double spreadMs;
    const char* text;
};

constexpr double kMissed = NAN;

TEST(TapCalibration, JudgesTheRun) {
    const VerdictRow rows[] = {
        {"every click pressed",
         {150, 160, 140, 150, 170, 130, 150, 160, 160, 140, 140, 150, 145, 155, 160, 140},
         true,
         150,
         10,
         "Your presses come 150 ms after the sound (spread 10 ms)."},
        {"eight of sixteen is enough",
         {200, kMissed, 200, kMissed, 210, kMissed, 190, kMissed, 200, kMissed, 200, kMissed, 220, kMissed, 180},
         true,
         200,
         5,
         "Your presses come 200 ms after the sound (spread 5 ms)."},
        {"seven is not",
         {200, kMissed, 200, kMissed, 210, kMissed, 190, kMissed, 200, kMissed, 200, kMissed, 220},
         false,
         0,
         0,
         "Only 7 of the 16 clicks had a press; try again."},
        {"no press at all", {}, false, 0, 0, "Only 0 of the 16 clicks had a press; try again."},
        {"presses ahead of the clicks: nothing taken off",
         {-40, -30, -50, -40, -40, -30, -50, -40, -40, -30, -50, -40, -40, -30, -50, -40},
         true,
         0,
         5,
         "Your presses come with the sound (spread 5 ms): nothing is taken off them."},
        {"presses too late for one click and too early for the next count none",
         {430, 430, 430, 430, 430, 430, 430, 430, 430, 430},
         false,
         0,
         0,
         "Only 0 of the 16 clicks had a press; try again."},
    };
    const std::vector<double> clicks = editor::calibrationClickTimes();
    for (const VerdictRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> presses;
        for (std::size_t k = 0; k < row.lagsMs.size(); ++k) {
            if (!std::isnan(row.lagsMs[k])) presses.push_back(clicks[k] + row.lagsMs[k] / 1000.0);
        }
        const editor::CalibrationVerdict verdict = editor::judgeCalibration(clicks, presses);
        EXPECT_EQ(verdict.text.toStdString(), row.text);
        ASSERT_EQ(verdict.calibration.has_value(), row.stored);
        if (!row.stored) continue;
        EXPECT_NEAR(verdict.calibration->lagMs, row.lagMs, 1e-6);
        EXPECT_NEAR(verdict.calibration->spreadMs, row.spreadMs, 1e-6);
    }
}

}  // namespace
}  // namespace syllabeat::testing
