#include "sung_progress.h"

#include <algorithm>
#include <cmath>

#include "display_time.h"
#include "highlight_loop.h"

namespace syllabeat::player {

SungProgress::SungProgress(const lyrics::Sylls& table, int records) {
    const int count = std::clamp(records, 0, lyrics::kMaxRecords);
    m_reachedMs.reserve(static_cast<std::size_t>(count));
    m_starts.reserve(static_cast<std::size_t>(count));
    m_lengths.reserve(static_cast<std::size_t>(count));
    // The loop awaits slot 0 first, then each syllable once the one before it was reached.
    double reached = HighlightLoop::awaitedTime(table, 0);
    long start = 0;
    for (int k = 1; k <= count; ++k) {
        reached = std::max(reached, HighlightLoop::awaitedTime(table, k));
        const long length = std::max(0L, table.textLength(k));
        m_reachedMs.push_back(reached);
        m_starts.push_back(start);
        m_lengths.push_back(length);
        start += length;
    }
}

SungPoint SungProgress::at(double displayMs) const {
    SungPoint point;
    if (!std::isfinite(displayMs)) return point;
    // The last syllable already reached.
    const auto after = std::upper_bound(m_reachedMs.begin(), m_reachedMs.end(), displayMs);
    const auto index = static_cast<std::size_t>(after - m_reachedMs.begin());
    if (index == 0) {
        if (!m_reachedMs.empty()) point.nextStartMs = m_reachedMs.front();
        return point;
    }
    const std::size_t k = index - 1;
    point.syllable = static_cast<int>(index);
    point.start = m_starts[k];
    point.length = m_lengths[k];
    const double slowestMs = 1000.0 * static_cast<double>(point.length) / kSlowestCharactersPerSecond;
    point.durationMs = slowestMs;
    if (index < m_reachedMs.size()) {
        point.nextStartMs = m_reachedMs[index];
        point.durationMs = std::min(slowestMs, m_reachedMs[index] - m_reachedMs[k]);
    }
    point.fraction = point.durationMs > 0 ? std::clamp((displayMs - m_reachedMs[k]) / point.durationMs, 0.0, 1.0) : 1.0;
    return point;
}

SungPoint SungProgress::at(const PlayClock& clock, std::int16_t theOffset, double correct) const {
    const std::optional<double> position = clock.positionSeconds();
    if (!position) return {};
    return at(displayTime(*position, theOffset, correct));
}

}  // namespace syllabeat::player
