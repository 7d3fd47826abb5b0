#pragma once
// What the edit dialog's waveform shows and what Space plays, from the edited syllable's
// time and its neighbours' (whole milliseconds; nothing where a syllable has no time).

#include <optional>

#include "syllable_range.h"

namespace syllabeat::editor {

// Room shown before the first and after the last of the times.
inline constexpr double kWaveformMarginSeconds = 0.5;

// From shortly before the earliest of the times to shortly after the latest, never before
// the song's start; with nothing timed after, openEndSeconds after the edited time are
// shown, as Space plays them.
SongStretch waveformSpan(std::optional<int> beforeMs, std::optional<int> editedMs, std::optional<int> afterMs,
                         double openEndSeconds);

}  // namespace syllabeat::editor
