#pragma once
// The evidence the analysis finds in a voice alone: at each time a short pitched tone rising out
// of silence, and nothing else. For tests of what is done with the candidates rather than how
// they are found.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "analysis/start_evidence.h"

namespace syllabeat::analysis::testing {

inline StartEvidence tonesOverSilence(const std::vector<double>& timesS) {
    constexpr double kFrameS = 0.0025;
    constexpr double kToneS = 0.020;
    constexpr double kPitchedS = 0.100;
    StartEvidence evidence;
    evidence.quietDb = -180.0f;
    evidence.loudDb = -10.0f;
    evidence.pitchedShare = 1.0f;
    const double endS = (timesS.empty() ? 0.0 : *std::max_element(timesS.begin(), timesS.end())) + 1.0;
    const auto frames = static_cast<std::size_t>(endS / kFrameS);
    evidence.voice.frameS = evidence.hiss.frameS = kFrameS;
    evidence.voice.dB.assign(frames, -180.0f);
    evidence.hiss.dB.assign(frames, -180.0f);
    evidence.voicing.frameS = kFrameS;
    evidence.voicing.confidence.assign(frames, 0.0f);
    evidence.voicing.semitones.assign(frames, 0.0f);
    for (const double t : timesS) {
        evidence.candidates.push_back({t, 1.0f, 1.0f});
        for (auto i = static_cast<std::size_t>(t / kFrameS); i < frames && double(i) * kFrameS < t + kPitchedS; ++i) {
            if (double(i) * kFrameS < t + kToneS) evidence.voice.dB[i] = -10.0f;
            evidence.voicing.confidence[i] = 1.0f;
            evidence.voicing.semitones[i] = 69.0f;
        }
    }
    std::sort(evidence.candidates.begin(), evidence.candidates.end(),
              [](const StartCandidate& a, const StartCandidate& b) { return a.timeS < b.timeS; });
    return evidence;
}

}  // namespace syllabeat::analysis::testing
