#pragma once
// The edit dialog reads times as whole milliseconds: the value as a number, then the nearest
// whole number, an exact half going to the even neighbour.

#include <QString>

#include <optional>

namespace syllabeat::editor {

// A text that does not parse (the empty text included), or one beyond the slider's range
// of whole numbers, gives nothing.
std::optional<int> wholeNumberOf(const QString& text);

// A neighbour's collected time: no characters at all read as 0.
std::optional<int> wholeNumberOrZero(const QString& collected);

}  // namespace syllabeat::editor
