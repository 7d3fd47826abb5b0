#include "full_screen_text_size.h"

#include <algorithm>
#include <cmath>

#include "ui/user_settings.h"

namespace syllabeat::player {

namespace {

using ui::userSettings;

constexpr double kReferencePointSize = 24.0;
constexpr int kReferenceHeightPx = 768;
constexpr double kStepFactor = 1.1;

const QString kStepKey = QStringLiteral("fullScreen/textSizeStep");

}  // namespace

double fullScreenTextPointSize(int screenHeightPx, int step) {
    const int height = screenHeightPx > 0 ? screenHeightPx : kReferenceHeightPx;
    const int held = std::clamp(step, kSmallestTextStep, kLargestTextStep);
    return kReferencePointSize * height / kReferenceHeightPx * std::pow(kStepFactor, held);
}

int storedFullScreenTextStep() {
    bool ok = false;
    const int step = userSettings().value(kStepKey).toInt(&ok);
    // A settings file edited by hand may hold anything: what is not a step is no choice.
    return ok && step >= kSmallestTextStep && step <= kLargestTextStep ? step : 0;
}

void storeFullScreenTextStep(int step) {
    QSettings settings = userSettings();
    settings.setValue(kStepKey, std::clamp(step, kSmallestTextStep, kLargestTextStep));
}

}  // namespace syllabeat::player
