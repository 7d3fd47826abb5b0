#pragma once
// Where sounds start in a song, for snapping the times a person taps to the syllables they
// mean. The caller decodes the song to mono samples; aubio finds the onsets.

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/voice_band.h"

namespace syllabeat::analysis {

// Measured on spoken syllables over a quiet backing, some with a beat between them: the voice
// band, hfc at 0.5, at least 50 ms between onsets and a hop of about 6 ms came closest to where
// the syllables start (see bench/timing).
struct OnsetOptions {
    std::string method = "hfc";             // any of aubio's onset methods: hfc, energy, complex, specflux, ...
    std::optional<double> threshold = 0.5;  // nothing: the method's own default
    std::optional<bool> adaptiveWhitening;  // nothing: as the method has it
    std::optional<double> compression;      // log compression of the spectrum; nothing: as the method has it
    double minGapMs = 50.0;                 // onsets closer than this to the previous one are dropped
    int hopSize = 0;            // samples; 0: the power of two nearest 5.8 ms (128 at 22050 Hz, 256 at 44100 Hz)
    int bufferSize = 0;         // samples; 0: twice the hop
    bool voiceBandOnly = true;  // band-pass the samples before detecting
    VoiceBand voiceBand;
};

// The hop and buffer options resolves to at this rate.
int hopSizeFor(const OnsetOptions& options, int sampleRate);
int bufferSizeFor(const OnsetOptions& options, int sampleRate);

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
