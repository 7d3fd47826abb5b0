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

// One held note from startS to endS (2 ms rise, 10 ms fall) whose pitch steps, with no break
// in level or phase, to each step's frequency at its time: a sung line's syllables run together.
struct PitchStep {
    double atS = 0.0;
    double frequencyHz = 440.0;
};
std::vector<float> heldNote(int sampleRate, double lengthS, double startS, double endS,
                            const std::vector<PitchStep>& steps, double amplitude = 0.4);

// A steady sine over the whole length.
std::vector<float> sine(int sampleRate, double lengthS, double frequencyHz, double amplitude);

}  // namespace syllabeat::analysis::testing
