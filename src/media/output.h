#pragma once
// Where the engine's audio goes: the device through SDL, or our steady-clock null output.
// The output pulls: it calls render() from its own thread whenever it wants frames.

#include <QString>
#include <cstdint>

namespace syllabeat::media {

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Audio thread. Must fill all frames (interleaved stereo float); never blocks.
    virtual void render(float* out, int frames) noexcept = 0;
};

class Output {
public:
    virtual ~Output() = default;
    // Starts pulling from target; false with a message when no device can be opened.
    virtual bool open(RenderTarget& target, QString* error) = 0;
    // Stops pulling; when it returns, render() is not running and is not called again.
    virtual void close() = 0;
    // Frames from handing a buffer's last frame to the moment it is heard.
    virtual int64_t latencyFrames() const = 0;
    // The device went away while open.
    virtual bool lost() const { return false; }
};

}  // namespace syllabeat::media
