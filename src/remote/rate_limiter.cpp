#include "remote/rate_limiter.h"

namespace syllabeat::remote {

bool RateLimiter::allow(const QString& address, std::int64_t nowMs) {
    forgetIdle(nowMs);
    auto& calls = m_calls[address];
    while (!calls.empty() && calls.front() <= nowMs - m_windowMs) calls.pop_front();
    if (static_cast<int>(calls.size()) >= m_limit) return false;
    calls.push_back(nowMs);
    return true;
}

void RateLimiter::forgetIdle(std::int64_t nowMs) {
    // Addresses that have been quiet a whole window hold nothing worth keeping; dropping them
    // keeps the table as small as the party.
    if (nowMs - m_lastSweepMs < m_windowMs) return;
    m_lastSweepMs = nowMs;
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        if (it->empty() || it->back() <= nowMs - m_windowMs) {
            it = m_calls.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace syllabeat::remote
