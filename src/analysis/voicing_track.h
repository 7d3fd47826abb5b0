#pragma once
// How surely a song holds one pitch, frame by frame (aubio's yinfast confidence over the voice
// band): a sung or spoken vowel is pitched within a consonant's length of where its syllable
// starts, a drum hit only decays as noise. What follows an onset tells the two apart, and a song
// that is seldom pitched holds no voice.

#include <atomic>
#include <span>
#include <vector>

namespace syllabeat::analysis {

struct VoicingTrack {
    double firstS = 0.0;            // the middle of the first frame
    double frameS = 0.0;            // from one frame's middle to the next
    std::vector<float> confidence;  // 0-1
    std::vector<float> semitones;   // MIDI note numbers where the confidence is 0.5 or more, else 0

    bool empty() const { return confidence.empty(); }
    // The mean confidence of the frames whose middles lie in [fromS, toS]; 0 where none does.
    float meanConfidence(double fromS, double toS) const;
    // The highest mean confidence over spanS that starts in [fromS, toS]: a pitch held that long.
    float heldConfidence(double fromS, double toS, double spanS) const;
    // The median pitch of the pitched frames in [fromS, toS]; 0 where none is pitched.
    float medianSemitone(double fromS, double toS) const;
};

// voiceBand: the song in the voice band. Frames of about 11.6 ms. Returns an empty track when
// cancel became true (looked at every frame).
VoicingTrack voicingTrack(std::span<const float> voiceBand, int sampleRate, const std::atomic<bool>* cancel = nullptr);

}  // namespace syllabeat::analysis
