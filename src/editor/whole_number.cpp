#include "whole_number.h"

#include <cmath>
#include <limits>

#include "lyrics/slot_value.h"

namespace syllabeat::editor {

std::optional<int> wholeNumberOf(const QString& text) {
    const std::optional<double> number = lyrics::parseDecimal(text.toStdString());
    if (!number || !std::isfinite(*number)) return std::nullopt;
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    const double whole = std::nearbyint(*number);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(whole);
}

std::optional<int> wholeNumberOrZero(const QString& collected) {
    if (collected.isEmpty()) return 0;
    return wholeNumberOf(collected);
}

}  // namespace syllabeat::editor
