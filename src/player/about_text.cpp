#include "about_text.h"

#ifndef SYLLABEAT_VERSION
#error "SYLLABEAT_VERSION comes from the project's version"
#endif

namespace syllabeat::player {

QString aboutTitle() { return QStringLiteral("About Syllabeat"); }

QString aboutText() {
    return QStringLiteral(
               "Syllabeat %1\r\n"
               "Karaoke player and syllable-timed lyrics editor\r\n"
               "\r\n"
               "Copyright \u00A9 2026 the Syllabeat developers\r\n"
               "This program is free software, licensed under the GNU General Public "
               "License, version 3 or later (GPL-3.0-or-later). It comes with "
               "absolutely no warranty.")
        .arg(QStringLiteral(SYLLABEAT_VERSION));
}

QString legalSaying() {
    return QStringLiteral(
        "Geld allein macht nicht gl\u00FCcklich. Aber es ist besser, in einem Taxi zu "
        "weinen als in der Stra\u00DFenbahn. (Marcel Reich-Ranicki)");
}

}  // namespace syllabeat::player
