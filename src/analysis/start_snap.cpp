#include "analysis/start_snap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace syllabeat::analysis {
namespace {

constexpr float kSilenceUnderLoudDb = -60.0f;  // below Festival's faint noise between its words
constexpr float kRiseWithinDb = 40.0f;
constexpr float kPitchedConfidence = 0.4f;
constexpr double kRiseAttackS = 0.050;    // no syllable starts inside the first 50 ms of another
constexpr float kVoicedFlatness = 0.01f;  // a vowel, m, n, l or r stays under it (StartCandidate)

bool unvoicedFirst(FirstSound firstSound) { return firstSound == FirstSound::Hiss || firstSound == FirstSound::Stop; }

// Sound rising out of the song's silence: nothing before it for 35 ms at 60 dB under the song's
// loud, and within 40 dB of the loud 10 ms on.
bool soundRisesOutOfSilence(const StartEvidence& e, double t) {
    if (e.quietUnderLoudDb() > kSilenceUnderLoudDb) return false;
    if (e.voice.maxDb(t - 0.040, t - 0.005) > e.loudDb + kSilenceUnderLoudDb) return false;
    return std::max(e.voice.maxDb(t, t + 0.010), e.hiss.maxDb(t, t + 0.010)) >= e.loudDb - kRiseWithinDb;
}

// A rise whose first 20 ms are too noise-like for a vowel, m, n, l, r or w: a drum hit's.
bool noisyForAVoicedStart(const StartCandidate& c, FirstSound firstSound) {
    const bool voicedFirst =
        firstSound == FirstSound::Vowel || firstSound == FirstSound::Nasal || firstSound == FirstSound::Liquid;
    return voicedFirst && c.flatness >= kVoicedFlatness;
}

// A candidate where a syllable's sound rises out of the song's silence, a phrase's first
// syllable: sound rising out of silence, not noise-like if the syllable starts voiced, and pitched
// within 40 ms (espeak-ng's "d" reaches a confidence of 0.4 there; a snare's body does too, but its
// attack is noise). A syllable that starts with a hiss or a stop's burst is pitched only at its
// vowel: the hiss must lead, and the vowel come within 250 ms.
bool risesOutOfSilence(const StartEvidence& e, const StartCandidate& c, FirstSound firstSound) {
    const double t = c.timeS;
    if (!soundRisesOutOfSilence(e, t) || noisyForAVoicedStart(c, firstSound)) return false;
    if (e.voicing.meanConfidence(t + 0.005, t + 0.045) >= kPitchedConfidence) return true;
    const bool hissLeads = e.hiss.maxDb(t, t + 0.030) > e.voice.maxDb(t, t + 0.030);
    return unvoicedFirst(firstSound) && hissLeads &&
           e.voicing.heldConfidence(t, t + 0.250, 0.035) >= kPitchedConfidence;
}

// Within kRiseAttackS after a rise out of silence: the rise's own attack, not another start; and
// for a voiced syllable, a drum hit out of silence with its attack.
bool insideARise(const StartEvidence& e, double t, FirstSound firstSound) {
    const auto first = std::lower_bound(e.candidates.begin(), e.candidates.end(), t - kRiseAttackS,
                                        [](const StartCandidate& c, double at) { return c.timeS < at; });
    for (auto it = first; it != e.candidates.end() && it->timeS <= t; ++it) {
        const bool itself = it->timeS == t;
        if (!itself && risesOutOfSilence(e, *it, firstSound)) return true;
        // A drum hit out of silence, and its first 50 ms, start no voiced syllable.
        if (noisyForAVoicedStart(*it, firstSound) && soundRisesOutOfSilence(e, it->timeS)) return true;
    }
    return false;
}

// The rise out of silence nearest timeS, within windowS of it and strictly between the bounds.
std::optional<double> silenceRiseNear(const StartEvidence& e, double timeS, FirstSound firstSound, double lowerS,
                                      double upperS, double windowS) {
    const auto first = std::lower_bound(e.candidates.begin(), e.candidates.end(), timeS - windowS - kRiseAttackS,
                                        [](const StartCandidate& c, double at) { return c.timeS < at; });
    std::optional<double> best;
    std::optional<double> lastRise;
    for (auto it = first; it != e.candidates.end() && it->timeS <= timeS + windowS; ++it) {
        const double t = it->timeS;
        // The first of a rise's candidates is where it starts; the rest are its attack.
        if (lastRise && t - *lastRise < kRiseAttackS) continue;
        if (!risesOutOfSilence(e, *it, firstSound)) continue;
        lastRise = t;
        if (t < timeS - windowS || t <= lowerS || t >= upperS) continue;
        if (!best || std::fabs(t - timeS) < std::fabs(*best - timeS)) best = t;
    }
    return best;
}
}  // namespace

std::optional<StartPick> bestStart(const StartEvidence& evidence, double timeS, FirstSound firstSound, double lowerS,
                                   double upperS, double windowS) {
    const auto& candidates = evidence.candidates;
    const auto first = std::lower_bound(candidates.begin(), candidates.end(), timeS - windowS,
                                        [](const StartCandidate& c, double t) { return c.timeS < t; });
    std::vector<std::size_t> window;
    for (auto it = first; it != candidates.end() && it->timeS <= timeS + windowS; ++it) {
        if (it->timeS > lowerS && it->timeS < upperS && !insideARise(evidence, it->timeS, firstSound))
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
    if (const auto rise = silenceRiseNear(evidence, timeS, firstSound, lowerS, upperS, windowS)) return *rise;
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
    std::optional<double> lastRise;
    for (std::size_t i = 0; i < evidence.candidates.size(); ++i) {
        const double t = evidence.candidates[i].timeS;
        if (t < fromS) continue;
        if (t > toS) break;
        if (lastRise && t - *lastRise < kRiseAttackS) continue;  // the rise's own attack
        if (risesOutOfSilence(evidence, evidence.candidates[i], firstSound)) {
            starts.push_back(t);
            lastRise = t;
            continue;
        }
        const std::optional<StartPick> pick = bestStart(evidence, t, firstSound);
        if (pick && pick->timeS == t && pick->passes(gate)) starts.push_back(t);
    }
    return starts;
}

}  // namespace syllabeat::analysis
