#pragma once
// The decode thread: keeps the ring about a second ahead of the callback for the current
// start, and takes new starts and new files from the UI thread.

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "media/chunk_ring.h"
#include "media/decoder.h"
#include "media/playback_shared.h"
#include "media/timed_source.h"

namespace syllabeat::media {

class DecodeWorker {
public:
    // Called on the decode thread when decoding fails for a start: serial, sentence.
    using FailureHandler = std::function<void(uint64_t, const QString&)>;

    DecodeWorker(ChunkRing& ring, PlaybackShared& shared, FailureHandler onFailure);
    ~DecodeWorker();
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    // UI thread. The decoder is handed over (null: none); nothing is produced until start().
    void setDecoder(std::unique_ptr<Decoder> decoder);
    // UI thread. The song's guide, decoded beside the decoder from the next start on (null:
    // none). A new decoder drops the guide of the last song.
    void setGuide(std::unique_ptr<Decoder> guide);
    // UI thread. Produce for this serial from this source time at this speed and key. Continuous:
    // from where the callback stops handing the previous audio (fallbackSource if it does
    // not answer, as when no output runs).
    void start(uint64_t serial, double source, double rate, int semitones, bool continuous);

private:
    struct Command {
        bool newDecoder = false;
        std::unique_ptr<Decoder> decoder;
        bool newGuide = false;
        std::unique_ptr<Decoder> guide;
        std::optional<uint64_t> serial;
        double source = 0.0;
        double rate = 1.0;
        int semitones = 0;
        bool continuous = false;
    };
    void run();
    void handle(Command& command);
    void produce();

    ChunkRing& m_ring;
    PlaybackShared& m_shared;
    FailureHandler m_onFailure;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    Command m_pending;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_hasPending{false};

    // Decode thread only.
    TimedSource m_source;
    uint64_t m_serial = 0;
    bool m_producing = false;
    // A new start fills the ring at once. The ring may still be full of the last start's
    // audio, which the callback drops at its next period; until a chunk of the new start is
    // in, the thread looks again soon rather than at the refill interval.
    bool m_freshStart = false;
    std::chrono::steady_clock::time_point m_freshUntil;
    std::thread m_thread;
};

}  // namespace syllabeat::media
