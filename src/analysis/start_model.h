#pragma once
// The score of a candidate start: how likely it lies within 15 ms of where the syllable starts,
// from trees trained on songs whose starts are known (scripts/train-start-model.py). The score
// is the log-odds of that.

#include "analysis/start_features.h"

namespace syllabeat::analysis {

double startScore(const StartFeatures& features);

// When the snap is sure enough to move a time: the best candidate scores at least leastScore
// and leads the best candidate more than 20 ms from it by leastMargin (two places the syllable
// may start, scored alike, are a guess). The model's own are chosen with each family of training
// songs (voice engine and backing) held out of its own training in turn, so that no family's
// times end further from their starts than the lag alone put them.
struct StartGate {
    double leastScore = 0.0;
    double leastMargin = 0.0;
};

StartGate startModelGate();

inline constexpr double kStartRivalS = 0.020;

}  // namespace syllabeat::analysis
