#include "analysis/start_snap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace syllabeat::analysis {

std::optional<StartPick> bestStart(const StartEvidence& evidence, double timeS, FirstSound firstSound, double lowerS,
                                   double upperS, double windowS) {
    const auto& candidates = evidence.candidates;
    const auto first = std::lower_bound(candidates.begin(), candidates.end(), timeS - windowS,
                                        [](const StartCandidate& c, double t) { return c.timeS < t; });
    std::vector<std::size_t> window;
    for (auto it = first; it != candidates.end() && it->timeS <= timeS + windowS; ++it) {
        if (it->timeS > lowerS && it->timeS < upperS)
            window.push_back(static_cast<std::size_t>(it - candidates.begin()));
    }
    if (window.empty()) return std::nullopt;
    std::vector<double> scores;
    scores.reserve(window.size());
    std::size_t best = 0;
    for (std::size_t k = 0; k < window.size(); ++k) {
        scores.push_back(startScore(startFeatures(evidence, window, k, timeS, firstSound)));
        if (scores[k] > scores[best]) best = k;
    }
    StartPick pick{candidates[window[best]].timeS, scores[best]};
    for (std::size_t k = 0; k < window.size(); ++k) {
        if (std::fabs(candidates[window[k]].timeS - pick.timeS) > kStartRivalS)
            pick.rivalScore = std::max(pick.rivalScore, scores[k]);
    }
    return pick;
}

double snapToStart(const StartEvidence& evidence, double timeS, FirstSound firstSound, double lowerS, double upperS,
                   double windowS, const StartGate& gate) {
    if (!evidence.voiceStandsAlone()) return timeS;
    const std::optional<StartPick> pick = bestStart(evidence, timeS, firstSound, lowerS, upperS, windowS);
    if (!pick || !pick->passes(gate)) return timeS;
    return pick->timeS;
}

std::vector<double> snapTimesToStarts(const StartEvidence& evidence, std::span<const double> timesS,
                                      std::span<const FirstSound> firstSounds, double windowS, const StartGate& gate) {
    std::vector<double> snapped(timesS.begin(), timesS.end());
    for (std::size_t i = 0; i < snapped.size(); ++i) {
        const double lower = i > 0 ? snapped[i - 1] : -std::numeric_limits<double>::infinity();
        const double upper = i + 1 < timesS.size() ? timesS[i + 1] : std::numeric_limits<double>::infinity();
        const FirstSound sound = i < firstSounds.size() ? firstSounds[i] : FirstSound::Other;
        snapped[i] = snapToStart(evidence, timesS[i], sound, lower, upper, windowS, gate);
    }
    return snapped;
}

std::vector<double> likelyStarts(const StartEvidence& evidence, double fromS, double toS, FirstSound firstSound,
                                 const StartGate& gate) {
    std::vector<double> starts;
    if (!evidence.voiceStandsAlone()) return starts;
    for (std::size_t i = 0; i < evidence.candidates.size(); ++i) {
        const double t = evidence.candidates[i].timeS;
        if (t < fromS) continue;
        if (t > toS) break;
        const std::optional<StartPick> pick = bestStart(evidence, t, firstSound);
        if (pick && pick->timeS == t && pick->passes(gate)) starts.push_back(t);
    }
    return starts;
}

}  // namespace syllabeat::analysis
