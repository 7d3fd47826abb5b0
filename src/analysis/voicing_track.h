#pragma once
// How surely a song holds one pitch, frame by frame (aubio's yinfast confidence over the voice
// band): a voice's vowels are pitched, a drum hit decays as noise, so a song that is seldom
// pitched holds no voice.

#include <atomic>
#include <span>
#include <vector>

namespace syllabeat::analysis {

struct VoicingTrack {
    double firstS = 0.0;            // the middle of the first frame
    double frameS = 0.0;            // from one frame's middle to the next
    std::vector<float> confidence;  // 0-1

    bool empty() const { return confidence.empty(); }
};

// voiceBand: the song in the voice band. Frames of about 11.6 ms. Returns an empty track when
// cancel became true (looked at every frame).
VoicingTrack voicingTrack(std::span<const float> voiceBand, int sampleRate, const std::atomic<bool>* cancel = nullptr);

}  // namespace syllabeat::analysis
