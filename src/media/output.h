#pragma once
// Where the engine's audio goes: the sound server through libpulse, the device through SDL,
// or our steady-clock null output. The output pulls: it calls render() from its own thread
// whenever it wants frames, and says with each call how soon those frames will be heard.

#include <QString>
#include <cstdint>

namespace syllabeat::media {

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Audio thread. Must fill all frames (interleaved stereo float); never blocks.
    // latencyFrames: from handing the last of these frames to the moment it is heard.
    virtual void render(float* out, int frames, int64_t latencyFrames) noexcept = 0;
};

class Output {
public:
    virtual ~Output() = default;
    // Starts pulling from target; false with a message when no device can be opened.
    virtual bool open(RenderTarget& target, QString* error) = 0;
    // Stops pulling; when it returns, render() is not running and is not called again.
    virtual void close() = 0;
    // The device went away while open.
    virtual bool lost() const { return false; }
};

}  // namespace syllabeat::media
