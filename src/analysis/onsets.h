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

// Measured on sung-like syllables over a quiet backing, some with a beat between them: the
// voice band, hfc at 0.7 with adaptive whitening, at least 20 ms between onsets and a hop of
// about 6 ms came closest to where the syllables start, and a second search with the complex
// method tells the onsets both find (most syllable starts) from those only one finds (see
// bench/timing). aubio's own dating (4.3 hops back from where it finds an onset) put them 2.4 ms
// before the syllables' starts at the median; 4.0 hops takes most of that off.
struct OnsetOptions {
    std::string method = "hfc";                    // any of aubio's onset methods: hfc, energy, complex, specflux, ...
    std::optional<double> threshold = 0.7;         // nothing: the method's own default
    std::optional<bool> adaptiveWhitening = true;  // nothing: as the method has it
    std::optional<double> compression;             // log compression of the spectrum; nothing: as the method has it
    double minGapMs = 20.0;                        // onsets closer than this to the previous one are dropped
    int hopSize = 0;     // samples; 0: the power of two nearest 5.8 ms (128 at 22050 Hz, 256 at 44100 Hz)
    int bufferSize = 0;  // samples; 0: twice the hop
    // How far back from where it is found aubio dates an onset, in hops; nothing: aubio's own
    // (4.3 hops).
    std::optional<double> delayHops = 4.0;
    bool voiceBandOnly = true;  // band-pass the samples before detecting
    VoiceBand voiceBand;
    // A second search over the same samples. An onset of the first within confirmWithinMs of
    // one of the second is confirmed; the second's onsets near none of the first's are added,
    // unconfirmed. Empty: one search, every onset confirmed.
    std::string confirmMethod = "complex";
    double confirmThreshold = 1.0;
    double confirmWithinMs = 10.0;
};

// The hop and buffer options resolves to at this rate.
int hopSizeFor(const OnsetOptions& options, int sampleRate);
int bufferSizeFor(const OnsetOptions& options, int sampleRate);

struct OnsetDetection {
    std::vector<double> timesS;   // sorted, each once
    std::vector<bool> confirmed;  // one for each time: both searches found it
    // One for each time when a single search found them (no confirmMethod): how far aubio's
    // detection value rose above its running threshold there.
    std::vector<float> strengths;
    bool cancelled = false;
    std::string error;  // a plain sentence when the detector could not be set up

    bool ok() const { return !cancelled && error.empty(); }
};

// cancel is looked at once per hop; a cancelled detection returns no times.
OnsetDetection detectOnsets(std::span<const float> samples, int sampleRate, const OnsetOptions& options = {},
                            const std::atomic<bool>* cancel = nullptr);

}  // namespace syllabeat::analysis
