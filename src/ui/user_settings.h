#pragma once
// The one store of what the program remembers for the user (the tap lag, the snap choice, the
// full-screen text size): ~/.config/Syllabeat/Syllabeat.conf, under XDG_CONFIG_HOME when set.

#include <QSettings>

namespace syllabeat::ui {

QSettings userSettings();

}  // namespace syllabeat::ui
