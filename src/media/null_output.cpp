#include "media/null_output.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "media/engine_format.h"

namespace syllabeat::media {

NullOutputCapture::NullOutputCapture(int64_t maxFrames)
    : samples(static_cast<size_t>(maxFrames) * kChannels),
      bufferStartNs(static_cast<size_t>(maxFrames / NullOutput::kBufferFrames + 1)) {}

bool NullOutput::open(RenderTarget& target, QString*) {
    close();
    m_stop.store(false);
    m_thread = std::thread([this, &target] { run(target); });
    return true;
}

void NullOutput::close() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
}

void NullOutput::run(RenderTarget& target) {
    using Clock = std::chrono::steady_clock;
    std::array<float, kBufferFrames * kChannels> buffer{};
    const Clock::time_point start = Clock::now();
    for (int64_t k = 0; !m_stop.load(std::memory_order_relaxed); ++k) {
        // Buffer k starts playing at start + k buffers, computed from the start each time
        // so that rounding never accumulates.
        const auto due = start + std::chrono::nanoseconds(k * kBufferFrames * 1'000'000'000LL / kSampleRate);
        std::this_thread::sleep_until(due);
        target.render(buffer.data(), kBufferFrames, kBufferFrames);
        if (m_capture) {
            const int64_t at = m_capture->frames.load(std::memory_order_relaxed);
            const int64_t room = static_cast<int64_t>(m_capture->samples.size() / kChannels) - at;
            const int64_t index = m_capture->buffers.load(std::memory_order_relaxed);
            if (room >= kBufferFrames && index < static_cast<int64_t>(m_capture->bufferStartNs.size())) {
                std::memcpy(m_capture->samples.data() + at * kChannels, buffer.data(), sizeof(buffer));
                m_capture->bufferStartNs[static_cast<size_t>(index)] =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
                m_capture->frames.store(at + kBufferFrames, std::memory_order_release);
                m_capture->buffers.store(index + 1, std::memory_order_release);
            }
        }
    }
}

}  // namespace syllabeat::media
