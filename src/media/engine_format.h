#pragma once
// The one sample format inside the engine: every decoder delivers it, the ring carries it
// and the outputs play it. SDL converts to whatever the device wants.

#include <cstdint>

namespace syllabeat::media {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;  // interleaved float, left then right

inline double framesToSeconds(int64_t frames) { return static_cast<double>(frames) / kSampleRate; }

}  // namespace syllabeat::media
