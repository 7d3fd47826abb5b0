#include "night_settings.h"

#include <algorithm>

#include "night_run.h"
#include "ui/user_settings.h"

namespace syllabeat::night {

namespace {
const QString kPauseKey = QStringLiteral("night/pauseSeconds");
const QString kScreenKey = QStringLiteral("fullScreen/screen");
}  // namespace

int storedPauseSeconds() {
    bool read = false;
    const int seconds = ui::userSettings().value(kPauseKey, kDefaultPauseSeconds).toInt(&read);
    return read ? std::clamp(seconds, kMinPauseSeconds, kMaxPauseSeconds) : kDefaultPauseSeconds;
}

void storePauseSeconds(int seconds) {
    ui::userSettings().setValue(kPauseKey, std::clamp(seconds, kMinPauseSeconds, kMaxPauseSeconds));
}

QString storedFullScreenScreen() { return ui::userSettings().value(kScreenKey).toString(); }

void storeFullScreenScreen(const QString& name) { ui::userSettings().setValue(kScreenKey, name); }

}  // namespace syllabeat::night
