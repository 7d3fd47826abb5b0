/*
 * Keeps the host's choices in the user settings, one key for each. Numbers are checked when read,
 * since what is stored may be no number or out of range.
 */
#include "night_settings.h"

#include <algorithm>

#include "night_run.h"
#include "ui/user_settings.h"

namespace syllabeat::night {

namespace {
const QString kPauseKey = QStringLiteral("night/pauseSeconds");
const QString kScreenKey = QStringLiteral("fullScreen/screen");
const QString kGuestPortKey = QStringLiteral("night/guestPort");
}  // namespace

int storedPauseSeconds() {
    bool read = false;
    const int seconds = ui::userSettings().value(kPauseKey, kDefaultPauseSeconds).toInt(&read);
    // Text that is no number gives the default of 10, while a number out of range goes to the
    // nearest limit: 90 is read as 60.
    return read ? std::clamp(seconds, kMinPauseSeconds, kMaxPauseSeconds) : kDefaultPauseSeconds;
}

void storePauseSeconds(int seconds) {
    ui::userSettings().setValue(kPauseKey, std::clamp(seconds, kMinPauseSeconds, kMaxPauseSeconds));
}

QString storedFullScreenScreen() { return ui::userSettings().value(kScreenKey).toString(); }

void storeFullScreenScreen(const QString& name) { ui::userSettings().setValue(kScreenKey, name); }

int storedGuestPort() {
    bool read = false;
    const int port = ui::userSettings().value(kGuestPortKey, kDefaultGuestPort).toInt(&read);
    // A port outside the range is not moved to a limit but replaced: 0 and 70000 both give 8123.
    return read && port >= 1 && port <= 65535 ? port : kDefaultGuestPort;
}

void storeGuestPort(int port) { ui::userSettings().setValue(kGuestPortKey, port); }

}  // namespace syllabeat::night
