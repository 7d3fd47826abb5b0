#include "waveform_span.h"

#include <algorithm>

namespace syllabeat::editor {

namespace {

double seconds(int ms) { return ms / 1000.0; }

}  // namespace

SongStretch waveformSpan(std::optional<int> beforeMs, std::optional<int> editedMs, std::optional<int> afterMs,
                         double openEndSeconds) {
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    for (const std::optional<int>& time : {beforeMs, editedMs, afterMs}) {
        if (!time) continue;
        low = any ? std::min(low, seconds(*time)) : seconds(*time);
        high = any ? std::max(high, seconds(*time)) : seconds(*time);
        any = true;
    }
    // Nothing timed after the edited syllable: show what Space would play.
    if (!afterMs) high = std::max(high, (editedMs ? seconds(*editedMs) : high) + openEndSeconds);
    return {std::max(0.0, low - kWaveformMarginSeconds), high + kWaveformMarginSeconds};
}

}  // namespace syllabeat::editor
