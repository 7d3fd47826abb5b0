#pragma once
// A song's loudness, frame by frame: what the snap looks at around an onset to tell the start of
// a syllable (sound rising out of a quieter stretch) from a vowel inside one or a beat.

#include <span>
#include <vector>

namespace syllabeat::analysis {

struct LevelTrack {
    double frameS = 0.0;    // each level covers this much of the song, from 0 on
    std::vector<float> dB;  // RMS level of each frame, dB below full scale (-180 for silence)

    // The mean, highest and lowest level of the frames that overlap [fromS, toS]; -180 where
    // no frame does.
    float meanDb(double fromS, double toS) const;
    float maxDb(double fromS, double toS) const;
    float minDb(double fromS, double toS) const;
};

// Frames of about 2.5 ms (rate / 400 samples).
LevelTrack levelTrack(std::span<const float> samples, int sampleRate);

}  // namespace syllabeat::analysis
