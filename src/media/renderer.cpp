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
    // Nothing is heard to fade from: the sound comes back as it was last asked for.
    m_guideGain = m_shared.guideHeard.load(std::memory_order_relaxed) ? 1.0 : 0.0;
}

void Renderer::handOver(float* out, const Chunk& chunk, int offset, int frames, bool guideWanted) {
    const size_t from = static_cast<size_t>(offset) * kChannels;
    const size_t count = static_cast<size_t>(frames) * kChannels;
    const double target = chunk.hasGuide && guideWanted ? 1.0 : 0.0;
    if (m_guideGain == target) {
        const float* source = target == 1.0 ? chunk.guide.data() : chunk.samples.data();
        std::memcpy(out, source + from, count * sizeof(float));
        return;
    }
    // A chunk without a guide fades back to the file as one with a guide fades to it: the
    // two hold the same song at the same time, so a straight line keeps the loudness.
    const double step = (target > m_guideGain ? 1.0 : -1.0) / kGuideFadeFrames;
    for (int i = 0; i < frames; ++i) {
        if (m_guideGain != target) m_guideGain = std::clamp(m_guideGain + step, 0.0, 1.0);
        const auto g = static_cast<float>(m_guideGain);
        for (int c = 0; c < kChannels; ++c) {
            const size_t k = from + static_cast<size_t>(i) * kChannels + static_cast<size_t>(c);
            const float file = chunk.samples[k];
            const float guide = chunk.hasGuide ? chunk.guide[k] : file;
            out[static_cast<size_t>(i) * kChannels + static_cast<size_t>(c)] = file + g * (guide - file);
        }
    }
}

void Renderer::render(float* out, int frames, int64_t latencyFrames) noexcept {
    SYLLABEAT_ONLY_AUDIO_THREAD(m_audioThread);
    const int64_t now = steadyNowNs();
    const uint64_t wanted = m_shared.wantedSerial.load(std::memory_order_acquire);
    if (wanted != m_serial) takeUpSerial(wanted, m_shared.wantedContinuous.load(std::memory_order_relaxed));
    dropStale();

    const bool running = m_shared.running.load(std::memory_order_acquire);
    const bool guideWanted = m_shared.guideHeard.load(std::memory_order_relaxed);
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
            handOver(out + static_cast<size_t>(written) * kChannels, *chunk, m_chunkOffset, take, guideWanted);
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
