#pragma once
// What the snap's model is told of one candidate start near a tapped time. The same function
// makes the features the model is trained on (bench/timing) and those it scores in the program,
// so the two can never drift apart.

#include <array>
#include <cstddef>
#include <span>

#include "analysis/start_evidence.h"

namespace syllabeat::analysis {

// How a syllable's written text begins: a consonant's sound starts before the vowel's, and how
// much before depends on the kind of consonant.
enum class FirstSound { Vowel, Nasal, Hiss, Stop, Liquid, Other };

// The kind of the first letter of a syllable's text (leading spaces and punctuation skipped,
// accents ignored); Other for an empty text or a letter of another alphabet.
FirstSound firstSoundOf(std::span<const char32_t> text);

inline constexpr std::size_t kStartFeatureCount = 34;
using StartFeatures = std::array<float, kStartFeatureCount>;

// The features of candidates[index], one of the window's candidates (in time order) around
// pressS.
StartFeatures startFeatures(const StartEvidence& evidence, std::span<const std::size_t> window, std::size_t index,
                            double pressS, FirstSound firstSound);

}  // namespace syllabeat::analysis
