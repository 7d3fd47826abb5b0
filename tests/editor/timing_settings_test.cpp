// The timing aids' settings: kept between runs, and a value edited out of range by hand is
// read as no calibration.
#include <gtest/gtest.h>

#include <QSettings>

#include "editor/timing_settings.h"

namespace syllabeat::testing {
namespace {

QSettings userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Syllabeat"),
                     QStringLiteral("Syllabeat"));
}

TEST(TimingSettings, KeepsTheCalibrationAndTheSnapChoice) {
    editor::storeTapCalibration({172.5, 31.0});
    EXPECT_EQ(editor::storedTapCalibration(), (editor::TapCalibration{172.5, 31.0}));
    editor::storeTapCalibration({});
    EXPECT_EQ(editor::storedTapCalibration(), editor::TapCalibration{});

    editor::setSnapPressesToOnsets(true);
    EXPECT_TRUE(editor::snapPressesToOnsets());
    editor::setSnapPressesToOnsets(false);
    EXPECT_FALSE(editor::snapPressesToOnsets());
}

TEST(TimingSettings, AnImplausibleLagReadsAsNone) {
    for (const QVariant& stored : {QVariant(-20.0), QVariant(5000.0), QVariant(QStringLiteral("soon")),
                                   QVariant(std::numeric_limits<double>::quiet_NaN())}) {
        SCOPED_TRACE(stored.toString().toStdString());
        userSettings().setValue(QStringLiteral("timing/tapLagMs"), stored);
        EXPECT_EQ(editor::storedTapCalibration().lagMs, 0.0);
    }
    editor::storeTapCalibration({});
}

}  // namespace
}  // namespace syllabeat::testing
