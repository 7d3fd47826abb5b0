#pragma once
// Moving a tapped time onto the start of the syllable meant: of the candidate starts near the
// time, the one the start model scores highest, never past the neighbouring syllables' times.

#include <limits>
#include <span>
#include <vector>

#include "analysis/snap.h"
#include "analysis/start_evidence.h"
#include "analysis/start_features.h"

namespace syllabeat::analysis {

// The best-scored candidate within +-windowS of timeS that lies strictly between lowerS and
// upperS (so two syllables never share one); timeS itself when there is none.
double snapToStart(const StartEvidence& evidence, double timeS, FirstSound firstSound,
                   double lowerS = -std::numeric_limits<double>::infinity(),
                   double upperS = std::numeric_limits<double>::infinity(), double windowS = kSnapWindowS);

// A song's times, first to last, each bounded by the previous time as already snapped and the
// next time as it was, so times in order stay in order. firstSounds has one for each time.
std::vector<double> snapTimesToStarts(const StartEvidence& evidence, std::span<const double> timesS,
                                      std::span<const FirstSound> firstSounds, double windowS = kSnapWindowS);

// The candidates in [fromS, toS] that a time placed on them would snap to (none nearby scores
// higher): the onsets a waveform marks as likely starts of a syllable beginning with firstSound.
std::vector<double> likelyStarts(const StartEvidence& evidence, double fromS, double toS, FirstSound firstSound);

}  // namespace syllabeat::analysis
