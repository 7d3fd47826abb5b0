#pragma once
// Keeps the band where a voice's syllables start (about 150-3000 Hz) and leaves time where it
// was: each filter runs forward and then backward over the whole song, so its delay cancels.

#include <atomic>
#include <vector>

namespace syllabeat::analysis {

struct VoiceBand {
    double lowHz = 150.0;
    double highHz = 3000.0;  // lowered to 45 % of the rate for low rates
};

// Filters the samples in place. Returns false, with the samples half-filtered, when cancel
// became true (checked every few thousand samples).
bool keepVoiceBand(std::vector<float>& samples, int sampleRate, const VoiceBand& band,
                   const std::atomic<bool>* cancel = nullptr);

// Keeps what lies above cutoffHz (where a hissed consonant is loud and a sung vowel quiet), in
// the same way and with the same cancelling.
bool keepAbove(std::vector<float>& samples, int sampleRate, double cutoffHz, const std::atomic<bool>* cancel = nullptr);

}  // namespace syllabeat::analysis
