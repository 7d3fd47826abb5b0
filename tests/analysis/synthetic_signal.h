#pragma once
// Silence with short bursts at known times: the signals the onset tests detect.

#include <vector>

namespace syllabeat::analysis::testing {

enum class BurstSound { Tone, Noise };

struct Burst {
    double startS = 0.0;
    double lengthS = 0.15;
    BurstSound sound = BurstSound::Tone;
    double frequencyHz = 440.0;  // for a tone
    double amplitude = 0.5;
};

// A signal of lengthS seconds: silence, and each burst with a 2 ms rise and a falling tail.
std::vector<float> burstSignal(int sampleRate, double lengthS, const std::vector<Burst>& bursts);

// A steady sine over the whole length.
std::vector<float> sine(int sampleRate, double lengthS, double frequencyHz, double amplitude);

}  // namespace syllabeat::analysis::testing
