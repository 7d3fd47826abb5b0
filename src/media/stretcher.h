#pragma once
// SoundTouch for speeds other than 1.0 (pitch kept) and for key changes (tempo kept), with
// the map from its output back to source time that the clock needs: SoundTouch delays and
// shifts what is heard by an amount that depends on the speed.

#include <cstdint>
#include <memory>

#include "media/engine_format.h"

namespace soundtouch {
class SoundTouch;
}

namespace syllabeat::media {

class Stretcher {
public:
    Stretcher();
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;

    // Empties the pipeline and sets the speed (source seconds per output second), the key
    // (semitones up or down; the speed stays what it is) and the interleaved channels of a
    // frame: four carry a song and its guide through one pipeline, so that both are cut and
    // joined at the same places and stay in step.
    void reset(double rate, int semitones, int channels = kChannels);
    int channels() const { return m_channels; }
    void put(const float* frames, int count);
    // No more input: what is still inside comes out.
    void finish();
    int available() const;
    int receive(float* out, int maxFrames);

    // Source seconds, counted from the last reset, that output frame `index` (counted from
    // the last reset) holds.
    double sourceOfOutput(int64_t index) const;

private:
    std::unique_ptr<soundtouch::SoundTouch> m_touch;
    double m_rate = 1.0;
    double m_shift = 0.0;
    int m_channels = kChannels;
};

}  // namespace syllabeat::media
