#pragma once
// Lyrics texts are UTF-8 in the core, whatever the lyrics file's encoding; the windows show
// and take QString. These two convert at that edge, for every window.

#include <QString>

#include <string>
#include <string_view>

#include "lyrics/result.h"

namespace syllabeat::ui {

// Core text as the windows show it; never fails. A character may take several bytes and,
// outside the Basic Multilingual Plane, two QChars: map offsets with LyricsBox's table.
QString shownText(std::string_view utf8);

// Text from a box as the table stores it. Fails only on a lone surrogate, which no
// character is and UTF-8 cannot hold; the message names it. Every script is stored.
lyrics::Result<std::string> storedText(const QString& text);

}  // namespace syllabeat::ui
