#pragma once
// The character that keeps a text out of a lyrics file, named so that a message can show it.

#include <QString>

#include <optional>

namespace syllabeat::editor {

// The first character of text that a lyrics file cannot hold (today only half a surrogate
// pair, which no UTF-8 holds: every script is stored), as the user is shown it: the
// character in double quotes and its code; one that shows nothing (a control or a lone
// surrogate) by its code alone ("U+D83C"). Nothing when all can be held.
std::optional<QString> refusedCharacter(const QString& text);

}  // namespace syllabeat::editor
