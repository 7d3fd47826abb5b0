#include "timing_settings.h"

#include <cmath>

#include "ui/user_settings.h"

namespace syllabeat::editor {

namespace {

using ui::userSettings;

const QString kLagKey = QStringLiteral("timing/tapLagMs");
const QString kSpreadKey = QStringLiteral("timing/tapSpreadMs");
const QString kSnapKey = QStringLiteral("timing/snapPresses");

// A settings file edited by hand may hold anything; a lag outside what a person can have is
// no calibration.
double plausibleMs(const QVariant& value, double highest) {
    bool ok = false;
    const double ms = value.toDouble(&ok);
    return ok && std::isfinite(ms) && ms >= 0.0 && ms <= highest ? ms : 0.0;
}

}  // namespace

TapCalibration storedTapCalibration() {
    const QSettings settings = userSettings();
    return {plausibleMs(settings.value(kLagKey), 1000.0), plausibleMs(settings.value(kSpreadKey), 1000.0)};
}

void storeTapCalibration(const TapCalibration& calibration) {
    QSettings settings = userSettings();
    settings.setValue(kLagKey, calibration.lagMs);
    settings.setValue(kSpreadKey, calibration.spreadMs);
}

bool snapPressesToOnsets() { return userSettings().value(kSnapKey, false).toBool(); }

void setSnapPressesToOnsets(bool on) { userSettings().setValue(kSnapKey, on); }

}  // namespace syllabeat::editor
