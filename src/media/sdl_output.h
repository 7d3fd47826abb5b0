#pragma once
// The device through SDL2's audio callback (PipeWire through Pulse, PulseAudio or ALSA on a
// desktop; its dummy driver in CI).

#include <cstdint>

#include "media/output.h"

namespace syllabeat::media {

class SdlOutput final : public Output {
public:
    // Powers of two only: other sizes play slowly with SDL 2.26.
    static constexpr int kBufferFrames = 1024;

    SdlOutput() = default;
    ~SdlOutput() override { close(); }

    bool open(RenderTarget& target, QString* error) override;
    void close() override;
    bool lost() const override;

private:
    static void callback(void* userdata, uint8_t* stream, int length);

    RenderTarget* m_target = nullptr;
    uint32_t m_device = 0;
    int m_bufferFrames = kBufferFrames;
    bool m_subsystemUp = false;
};

}  // namespace syllabeat::media
