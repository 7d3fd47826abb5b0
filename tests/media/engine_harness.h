#pragma once
// Helpers for driving the real engine on the null output from a test.

#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <functional>

#include "media/engine.h"

namespace syllabeat::media::testing {

// Waits (running the event loop) until the condition holds or the timeout passes.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

inline double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How fast the position grows over about `wallMs` of playing: source seconds per second.
inline double measureGrowth(MediaPlayer& player, int wallMs) {
    const double p0 = player.position();
    const double t0 = steadySeconds();
    QTest::qWait(wallMs);
    const double p1 = player.position();
    const double t1 = steadySeconds();
    return (p1 - p0) / (t1 - t0);
}

}  // namespace syllabeat::media::testing
