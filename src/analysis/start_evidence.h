#pragma once
// What a song's sound tells about where its syllables may start: every onset two sensitive aubio
// searches find (a syllable start is nearly always among them, with several strays for each),
// how strong each search found it, and the song's loudness in the voice band and above it. The
// snap weighs these around a tapped time to pick the start the person meant.

#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "analysis/level_track.h"

namespace syllabeat::analysis {

struct StartCandidate {
    double timeS = 0.0;
    float hfcStrength = -1.0f;   // -1: the hfc search found nothing within 10 ms
    float fluxStrength = -1.0f;  // -1: the spectral-flux search found nothing within 10 ms
};

struct StartEvidence {
    std::vector<StartCandidate> candidates;  // in time order, at least 1 ms apart
    LevelTrack voice;                        // 150-3000 Hz
    LevelTrack hiss;                         // above 3000 Hz
    bool cancelled = false;
    std::string error;  // a plain sentence when the searches could not be set up

    bool ok() const { return !cancelled && error.empty(); }
};

// cancel is looked at every few thousand samples; a cancelled search returns no evidence.
StartEvidence findStartEvidence(std::span<const float> samples, int sampleRate,
                                const std::atomic<bool>* cancel = nullptr);

}  // namespace syllabeat::analysis
