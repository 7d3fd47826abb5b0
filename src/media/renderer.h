#pragma once
// The audio callback's work: hand the device the chunks of the current start, silence when
// there are none, and note for the clock which source time each handed frame holds.
// Wait-free: atomics and a preallocated ring only.

#include <cstdint>

#include "media/chunk_ring.h"
#include "media/heard_clock.h"
#include "media/output.h"
#include "media/playback_shared.h"
#include "media/thread_role.h"

namespace syllabeat::media {

class Renderer final : public RenderTarget {
public:
    Renderer(ChunkRing& ring, HeardClock& clock, PlaybackShared& shared)
        : m_ring(ring), m_clock(clock), m_shared(shared) {}

    // Frames over which a switch between the file and its guide fades (10 ms): short enough
    // to be heard as a switch in place, long enough not to click.
    static constexpr int kGuideFadeFrames = 441;

    void render(float* out, int frames, int64_t latencyFrames) noexcept override;

    // After the output closed: the next output's thread may take over.
    void releaseThread() { m_audioThread.release(); }

private:
    void takeUpSerial(uint64_t serial, bool continuous);
    void dropStale();
    void silence(float* out, int frames, int64_t outFrame);
    // Hands `frames` frames of the chunk from `offset`: the file, the guide, or the fade
    // between them.
    void handOver(float* out, const Chunk& chunk, int offset, int frames, bool guideWanted);

    ChunkRing& m_ring;
    HeardClock& m_clock;
    PlaybackShared& m_shared;
    ThreadRole m_audioThread;

    uint64_t m_serial = 0;
    int m_chunkOffset = 0;
    double m_nextSource = 0.0;
    bool m_ended = false;
    int64_t m_handed = 0;
    double m_guideGain = 0.0;  // 0: the file is heard, 1: the guide
};

}  // namespace syllabeat::media
