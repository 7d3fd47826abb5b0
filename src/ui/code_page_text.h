#pragma once
// Lyrics texts are the lyrics file's 8-bit characters; the windows show and take Unicode.
// These two convert at that edge, for every window.

#include <QString>

#include <string>
#include <string_view>

#include "lyrics/result.h"

namespace syllabeat::ui {

// 8-bit text as the windows show it; never fails. One QChar per byte (every character of
// the code page lies in the Basic Multilingual Plane), so an offset into the bytes is the
// same offset into the text.
QString shownText(std::string_view bytes);

// Text from a box as the table stores it. Fails on the first character the code page
// cannot hold; the message names it.
lyrics::Result<std::string> storedText(const QString& text);

}  // namespace syllabeat::ui
