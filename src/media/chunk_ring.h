#pragma once
// The bounded single-producer/single-consumer ring between the decode thread and the audio
// callback. Every slot is allocated up front; pushing and popping are two atomic indices,
// so the consumer never waits, locks or allocates.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "media/engine_format.h"

namespace syllabeat::media {

struct Chunk {
    static constexpr int kFrames = 512;
    uint64_t serial = 0;        // which start the audio belongs to; older ones are dropped
    double sourceStart = 0;     // source seconds of the first frame
    double sourcePerFrame = 0;  // source seconds each frame advances (rate / sample rate)
    int frames = 0;
    bool last = false;  // the end of the file follows this chunk
    std::array<float, kFrames * kChannels> samples{};
    // The guide's frames at the same source times, when the song has one: the callback
    // crossfades between the two, so a switch is heard at once and not a ring later.
    bool hasGuide = false;
    std::array<float, kFrames * kChannels> guide{};
};

class ChunkRing {
public:
    explicit ChunkRing(int capacity) : m_capacity(capacity), m_slots(new Chunk[static_cast<size_t>(capacity)]) {}

    int capacity() const { return m_capacity; }

    // Producer side.
    Chunk* writeSlot() {
        const uint64_t write = m_write.load(std::memory_order_relaxed);
        if (write - m_read.load(std::memory_order_acquire) >= static_cast<uint64_t>(m_capacity)) return nullptr;
        return &m_slots[write % static_cast<uint64_t>(m_capacity)];
    }
    void commitWrite() { m_write.fetch_add(1, std::memory_order_release); }

    // Consumer side.
    const Chunk* readSlot() const {
        const uint64_t read = m_read.load(std::memory_order_relaxed);
        if (read == m_write.load(std::memory_order_acquire)) return nullptr;
        return &m_slots[read % static_cast<uint64_t>(m_capacity)];
    }
    void commitRead() { m_read.fetch_add(1, std::memory_order_release); }

    // Either side: how many chunks wait (a snapshot).
    int queued() const {
        return static_cast<int>(m_write.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire));
    }

private:
    const int m_capacity;
    std::unique_ptr<Chunk[]> m_slots;
    alignas(64) std::atomic<uint64_t> m_write{0};
    alignas(64) std::atomic<uint64_t> m_read{0};
};

}  // namespace syllabeat::media
