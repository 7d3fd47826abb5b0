#pragma once
// Moving a tapped time onto the start of the syllable meant: of the candidate starts near the
// time, the one the start model scores highest, never past the neighbouring syllables' times,
// and only when the model is sure enough: an unsure snap would move a good time as often as it
// mends a bad one, so below the least score the time stays where the lag put it. One kind of
// candidate needs no model: where a pitched sound rises out of the silence of a voice alone, a
// phrase's first syllable starts, and the 50 ms after it are that syllable's own attack.

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "analysis/snap.h"
#include "analysis/start_evidence.h"
#include "analysis/start_features.h"
#include "analysis/start_model.h"

namespace syllabeat::analysis {

// A gate every candidate passes: the bounds alone decide.
inline constexpr StartGate kNoGate{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};

struct StartPick {
    double timeS = 0.0;
    double score = 0.0;
    double rivalScore = -std::numeric_limits<double>::infinity();  // the best more than kStartRivalS away

    bool passes(const StartGate& gate) const {
        return score >= gate.leastScore && !(score - rivalScore < gate.leastMargin);
    }
};

// The best-scored candidate within +-windowS of timeS that lies strictly between lowerS and
// upperS (so two syllables never share one), with its rival; nothing when there is none.
std::optional<StartPick> bestStart(const StartEvidence& evidence, double timeS, FirstSound firstSound,
                                   double lowerS = -std::numeric_limits<double>::infinity(),
                                   double upperS = std::numeric_limits<double>::infinity(),
                                   double windowS = kSnapWindowS);

// The nearest rise out of silence in reach; else the best candidate's time when it passes the
// gate; timeS itself otherwise, and on a song that is not a voice alone.
double snapToStart(const StartEvidence& evidence, double timeS, FirstSound firstSound,
                   double lowerS = -std::numeric_limits<double>::infinity(),
                   double upperS = std::numeric_limits<double>::infinity(), double windowS = kSnapWindowS,
                   const StartGate& gate = startModelGate());

// A song's times, first to last, each bounded by the previous time as already snapped and the
// next time as it was, so times in order stay in order. firstSounds has one for each time.
std::vector<double> snapTimesToStarts(const StartEvidence& evidence, std::span<const double> timesS,
                                      std::span<const FirstSound> firstSounds, double windowS = kSnapWindowS,
                                      const StartGate& gate = startModelGate());

// The candidates in [fromS, toS] that a time placed on them would snap to (a rise out of
// silence, or none nearby scores higher and the model is sure of it): the onsets a waveform marks
// as likely starts of a syllable beginning with firstSound. None on a song that is not a voice
// alone.
std::vector<double> likelyStarts(const StartEvidence& evidence, double fromS, double toS, FirstSound firstSound,
                                 const StartGate& gate = startModelGate());

}  // namespace syllabeat::analysis
