#include "media/renderer.h"

#include <algorithm>
#include <cstring>

namespace syllabeat::media {

void Renderer::takeUpSerial(uint64_t serial, bool continuous) {
    m_serial = serial;
    m_chunkOffset = 0;
    m_ended = false;
    if (!continuous) m_nextSource = m_shared.anchorSource.load(std::memory_order_relaxed);
    m_shared.ackSource.store(m_nextSource, std::memory_order_relaxed);
    m_shared.ackSerial.store(serial, std::memory_order_release);
}

void Renderer::dropStale() {
    while (const Chunk* chunk = m_ring.readSlot()) {
        if (chunk->serial >= m_serial) return;
        m_ring.commitRead();
        m_chunkOffset = 0;
    }
}

void Renderer::silence(float* out, int frames, int64_t outFrame) {
    std::memset(out, 0, static_cast<size_t>(frames) * kChannels * sizeof(float));
    m_clock.note(outFrame, m_nextSource, 0.0, m_serial);
}

void Renderer::render(float* out, int frames, int64_t latencyFrames) noexcept {
    SYLLABEAT_ONLY_AUDIO_THREAD(m_audioThread);
    const int64_t now = steadyNowNs();
    const uint64_t wanted = m_shared.wantedSerial.load(std::memory_order_acquire);
    if (wanted != m_serial) takeUpSerial(wanted, m_shared.wantedContinuous.load(std::memory_order_relaxed));
    dropStale();

    const bool running = m_shared.running.load(std::memory_order_acquire);
    int written = 0;
    while (written < frames) {
        const int64_t outFrame = m_handed + written;
        const Chunk* chunk = running && !m_ended ? m_ring.readSlot() : nullptr;
        if (chunk == nullptr) {  // paused, ended, or the decoder is behind
            silence(out + static_cast<size_t>(written) * kChannels, frames - written, outFrame);
            break;
        }
        if (chunk->serial < m_serial) {
            m_ring.commitRead();
            m_chunkOffset = 0;
            continue;
        }
        if (chunk->serial > m_serial) takeUpSerial(chunk->serial, false);
        const int take = std::min(chunk->frames - m_chunkOffset, frames - written);
        if (take > 0) {
            const double source = chunk->sourceStart + m_chunkOffset * chunk->sourcePerFrame;
            m_clock.note(outFrame, source, chunk->sourcePerFrame, m_serial);
            std::memcpy(out + static_cast<size_t>(written) * kChannels,
                        chunk->samples.data() + static_cast<size_t>(m_chunkOffset) * kChannels,
                        static_cast<size_t>(take) * kChannels * sizeof(float));
            written += take;
            m_chunkOffset += take;
            m_nextSource = source + take * chunk->sourcePerFrame;
        }
        if (m_chunkOffset >= chunk->frames) {
            const bool last = chunk->last;
            m_ring.commitRead();
            m_chunkOffset = 0;
            if (last) {
                m_ended = true;
                m_shared.endFrame.store(m_handed + written, std::memory_order_relaxed);
                m_shared.endSource.store(m_nextSource, std::memory_order_relaxed);
                m_shared.endSerial.store(m_serial, std::memory_order_release);
            }
        }
    }
    m_handed += frames;
    m_clock.publish(m_handed, now, latencyFrames);
}

}  // namespace syllabeat::media
