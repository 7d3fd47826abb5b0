#include "analysis/start_snap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/start_model.h"

namespace syllabeat::analysis {

double snapToStart(const StartEvidence& evidence, double timeS, FirstSound firstSound, double lowerS, double upperS,
                   double windowS) {
    const auto& candidates = evidence.candidates;
    const auto first = std::lower_bound(candidates.begin(), candidates.end(), timeS - windowS,
                                        [](const StartCandidate& c, double t) { return c.timeS < t; });
    std::vector<std::size_t> window;
    for (auto it = first; it != candidates.end() && it->timeS <= timeS + windowS; ++it) {
        if (it->timeS > lowerS && it->timeS < upperS)
            window.push_back(static_cast<std::size_t>(it - candidates.begin()));
    }
    if (window.empty()) return timeS;
    std::size_t best = 0;
    double bestScore = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < window.size(); ++k) {
        const double score = startScore(startFeatures(evidence, window, k, timeS, firstSound));
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return candidates[window[best]].timeS;
}

std::vector<double> snapTimesToStarts(const StartEvidence& evidence, std::span<const double> timesS,
                                      std::span<const FirstSound> firstSounds, double windowS) {
    std::vector<double> snapped(timesS.begin(), timesS.end());
    for (std::size_t i = 0; i < snapped.size(); ++i) {
        const double lower = i > 0 ? snapped[i - 1] : -std::numeric_limits<double>::infinity();
        const double upper = i + 1 < timesS.size() ? timesS[i + 1] : std::numeric_limits<double>::infinity();
        const FirstSound sound = i < firstSounds.size() ? firstSounds[i] : FirstSound::Other;
        snapped[i] = snapToStart(evidence, timesS[i], sound, lower, upper, windowS);
    }
    return snapped;
}

std::vector<double> likelyStarts(const StartEvidence& evidence, double fromS, double toS, FirstSound firstSound) {
    std::vector<double> starts;
    for (const StartCandidate& c : evidence.candidates) {
        if (c.timeS < fromS) continue;
        if (c.timeS > toS) break;
        if (snapToStart(evidence, c.timeS, firstSound) == c.timeS) starts.push_back(c.timeS);
    }
    return starts;
}

}  // namespace syllabeat::analysis
