#include "user_settings.h"

namespace syllabeat::ui {

QSettings userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Syllabeat"),
                     QStringLiteral("Syllabeat"));
}

}  // namespace syllabeat::ui
