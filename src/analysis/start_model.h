#pragma once
// The score of a candidate start: how likely it lies within 15 ms of where the syllable starts,
// from trees trained on songs whose starts are known (scripts/train-start-model.py). Only the
// order of scores means anything.

#include "analysis/start_features.h"

namespace syllabeat::analysis {

double startScore(const StartFeatures& features);

}  // namespace syllabeat::analysis
