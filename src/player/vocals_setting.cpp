#include "vocals_setting.h"

#include <algorithm>

#include "slider_ranges.h"
#include "ui/user_settings.h"

namespace syllabeat::player {

namespace {
const QString kVocalsKey = QStringLiteral("player/vocals");
}

int storedVocals() {
    bool ok = false;
    const int percent = ui::userSettings().value(kVocalsKey, kVocalsDefault).toInt(&ok);
    // A settings file edited by hand may hold anything: what is not a setting is no choice.
    return ok && percent >= kVocalsMin && percent <= kVocalsMax ? percent : kVocalsDefault;
}

void storeVocals(int percent) {
    QSettings settings = ui::userSettings();
    settings.setValue(kVocalsKey, std::clamp(percent, kVocalsMin, kVocalsMax));
}

}  // namespace syllabeat::player
