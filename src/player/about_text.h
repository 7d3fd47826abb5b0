#pragma once
// The texts of the About box and of the saying below the buttons.

#include <QString>

namespace syllabeat::player {

QString aboutTitle();
QString aboutText();
QString legalSaying();

}  // namespace syllabeat::player
