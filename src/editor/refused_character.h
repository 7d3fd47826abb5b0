#pragma once
// The character that keeps a text out of a lyrics file, named so that a message can show it.

#include <QString>

#include <optional>

namespace syllabeat::editor {

// The first character of text that the lyrics files' code page cannot hold, as the user is
// shown it: the character in double quotes and its code ("日" (U+65E5)); a character that
// shows nothing (a control or a lone surrogate) by its code alone. Nothing when all fit.
std::optional<QString> refusedCharacter(const QString& text);

}  // namespace syllabeat::editor
