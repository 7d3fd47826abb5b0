#pragma once
// Where sounds start in a song, for snapping the times a person taps to the syllables they
// mean. The caller decodes the song to mono samples; aubio finds the onsets.

#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "analysis/voice_band.h"

namespace syllabeat::analysis {

// Measured on spoken and sung syllables over a quiet backing with a beat: the voice band, hfc
// at 0.5 with at least 100 ms between onsets, a hop of 256, came closest to where syllables start.
struct OnsetOptions {
    std::string method = "hfc";  // any of aubio's onset methods: hfc, energy, complex, specflux, ...
    double threshold = 0.5;
    double minGapMs = 100.0;  // onsets closer than this to the previous one are dropped
    int hopSize = 256;
    int bufferSize = 512;
    bool voiceBandOnly = true;  // band-pass the samples before detecting
    VoiceBand voiceBand;
};

struct OnsetDetection {
    std::vector<double> timesS;  // sorted, each once
    bool cancelled = false;
    std::string error;  // a plain sentence when the detector could not be set up

    bool ok() const { return !cancelled && error.empty(); }
};

// cancel is looked at once per hop; a cancelled detection returns no times.
OnsetDetection detectOnsets(std::span<const float> samples, int sampleRate, const OnsetOptions& options = {},
                            const std::atomic<bool>* cancel = nullptr);

}  // namespace syllabeat::analysis
