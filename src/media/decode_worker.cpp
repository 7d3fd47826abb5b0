#include "media/decode_worker.h"

#include <chrono>

namespace syllabeat::media {

namespace {
// While the ring is full the thread looks again this often (it holds a second), and
// tops it up only once a quarter of it has been played: fewer, larger wake-ups.
constexpr auto kRefillInterval = std::chrono::milliseconds(100);
// While a new start waits for room in a ring full of the last start's audio, which the
// callback drops within one period, the thread looks this often, for at most kFreshWait.
constexpr auto kFreshRetry = std::chrono::milliseconds(2);
constexpr auto kFreshWait = std::chrono::milliseconds(500);
// How long a continuous start waits for the callback to say where the old audio ended.
constexpr auto kAckTimeout = std::chrono::milliseconds(300);
}  // namespace

DecodeWorker::DecodeWorker(ChunkRing& ring, PlaybackShared& shared, FailureHandler onFailure)
    : m_ring(ring), m_shared(shared), m_onFailure(std::move(onFailure)), m_thread([this] { run(); }) {}

DecodeWorker::~DecodeWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_quit.store(true);
    }
    m_wake.notify_one();
    m_thread.join();
}

void DecodeWorker::setDecoder(std::unique_ptr<Decoder> decoder) {
    {
        std::lock_guard lock(m_mutex);
        m_pending.newDecoder = true;
        m_pending.decoder = std::move(decoder);
        m_pending.newGuide = false;
        m_pending.guide.reset();
        m_pending.serial.reset();
        m_hasPending.store(true);
    }
    m_wake.notify_one();
}

void DecodeWorker::setGuide(std::unique_ptr<Decoder> guide) {
    {
        std::lock_guard lock(m_mutex);
        m_pending.newGuide = true;
        m_pending.guide = std::move(guide);
        m_pending.serial.reset();
        m_hasPending.store(true);
    }
    m_wake.notify_one();
}

void DecodeWorker::start(uint64_t serial, double source, double rate, int semitones, bool continuous) {
    {
        std::lock_guard lock(m_mutex);
        m_pending.serial = serial;
        m_pending.source = source;
        m_pending.rate = rate;
        m_pending.semitones = semitones;
        m_pending.continuous = continuous;
        m_hasPending.store(true);
    }
    m_wake.notify_one();
}

void DecodeWorker::run() {
    for (;;) {
        Command command;
        {
            std::unique_lock lock(m_mutex);
            const auto woken = [this] { return m_quit.load() || m_hasPending.load(); };
            // With nothing to produce only a command can give it work, and every command wakes it.
            const bool waitingForRoom = m_freshStart && std::chrono::steady_clock::now() < m_freshUntil;
            if (m_producing)
                m_wake.wait_for(lock, waitingForRoom ? kFreshRetry : kRefillInterval, woken);
            else
                m_wake.wait(lock, woken);
            if (m_quit.load()) return;
            if (m_hasPending.load()) {
                command = std::move(m_pending);
                m_pending = Command{};
                m_hasPending.store(false);
            }
        }
        handle(command);
        produce();
    }
}

void DecodeWorker::handle(Command& command) {
    if (command.newDecoder) {
        m_source.setDecoder(std::move(command.decoder));
        m_shared.songChannels.store(static_cast<int>(m_source.channels()), std::memory_order_relaxed);
        m_producing = false;
    }
    if (command.newGuide) {
        m_source.setGuide(std::move(command.guide));
        m_producing = false;
    }
    if (!command.serial) return;
    m_serial = *command.serial;
    double source = command.source;
    if (command.continuous) {
        const auto giveUp = std::chrono::steady_clock::now() + kAckTimeout;
        while (m_shared.ackSerial.load(std::memory_order_acquire) < m_serial &&
               std::chrono::steady_clock::now() < giveUp && !m_hasPending.load() && !m_quit.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (m_shared.ackSerial.load(std::memory_order_acquire) >= m_serial)
            source = m_shared.ackSource.load(std::memory_order_relaxed);
    }
    m_producing = m_source.hasDecoder() &&
                  m_source.restart(source, command.rate, command.semitones,
                                   m_shared.vocalsPercent.load(std::memory_order_relaxed), command.continuous);
    m_freshStart = true;
    m_freshUntil = std::chrono::steady_clock::now() + kFreshWait;
    if (m_source.hasDecoder() && !m_producing) m_onFailure(m_serial, QStringLiteral("cannot be read at that place"));
}

void DecodeWorker::produce() {
    if (m_producing && !m_freshStart && m_ring.queued() > m_ring.capacity() * 3 / 4) return;
    while (m_producing && !m_hasPending.load(std::memory_order_relaxed)) {
        Chunk* chunk = m_ring.writeSlot();
        if (chunk == nullptr) return;  // a second ahead: look again later
        QString error;
        m_source.setVocals(m_shared.vocalsPercent.load(std::memory_order_relaxed));
        const TimedSource::Fill fill = m_source.fill(*chunk, &error);
        m_shared.songChannels.store(static_cast<int>(m_source.channels()), std::memory_order_relaxed);
        chunk->serial = m_serial;
        if (fill == TimedSource::Fill::Failed) {
            m_producing = false;
            m_onFailure(m_serial, error);
            return;
        }
        m_ring.commitWrite();
        m_freshStart = false;
        if (fill == TimedSource::Fill::Last) {
            m_producing = false;
            m_shared.decodedLength.store(m_source.lengthSeconds(), std::memory_order_release);
        }
    }
}

}  // namespace syllabeat::media
