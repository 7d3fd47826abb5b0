#pragma once
// Which thread may run a piece of the engine. The audio callback must never lock, allocate
// or touch files, so its entry points and the interface's entry points say who they are.

#include <QThread>
#include <atomic>
#include <cassert>
#include <thread>

namespace syllabeat::media {

// Remembers the thread that first claims it; later claims from another thread are a bug.
class ThreadRole {
public:
    bool claim() {
        const auto self = std::this_thread::get_id();
        std::thread::id none;
        if (m_owner.compare_exchange_strong(none, self)) return true;
        return none == self;
    }
    void release() { m_owner.store(std::thread::id{}); }

private:
    std::atomic<std::thread::id> m_owner{};
};

}  // namespace syllabeat::media

// The interface's operations run on the thread the engine lives on (the UI thread).
#define SYLLABEAT_ONLY_UI_THREAD() \
    Q_ASSERT_X(QThread::currentThread() == thread(), Q_FUNC_INFO, "called from a thread other than the UI thread")

// The render entry of the audio callback runs on one audio thread at a time.
#define SYLLABEAT_ONLY_AUDIO_THREAD(role) assert((role).claim() && "render called from two threads")
