#pragma once
// How many calls one address may make in a sliding window: song requests are few (ten a
// minute), searches many (typing makes a few a second) but not a flood. The clock is handed
// in, so a test can move it.

#include <QHash>
#include <QString>
#include <cstdint>
#include <deque>

namespace syllabeat::remote {

class RateLimiter {
public:
    RateLimiter(int limit, std::int64_t windowMs) : m_limit(limit), m_windowMs(windowMs) {}

    // Counts a call from address at nowMs; false when it is over the limit (it is not counted).
    bool allow(const QString& address, std::int64_t nowMs);

private:
    void forgetIdle(std::int64_t nowMs);

    int m_limit;
    std::int64_t m_windowMs;
    QHash<QString, std::deque<std::int64_t>> m_calls;
    std::int64_t m_lastSweepMs = 0;
};

}  // namespace syllabeat::remote
