#pragma once
// The table holds the lyrics file's 8-bit characters; the windows show and take Unicode.
// These convert at that edge.

#include <QString>

#include <string>
#include <string_view>

#include "lyrics/result.h"

namespace syllabeat::editor {

// 8-bit text as the windows show it; never fails.
QString shownText(std::string_view bytes);

// Text from a box as the table stores it. Fails on the first character the code page
// cannot hold; the message names it.
lyrics::Result<std::string> storedText(const QString& text);

}  // namespace syllabeat::editor
