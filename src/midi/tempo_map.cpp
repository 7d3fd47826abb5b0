#include "midi/tempo_map.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace syllabeat::midi {

TempoMap::TempoMap(double secondsPerTickAtStart, int ticksPerQuarter, const std::vector<Tempo>& temposByTick)
    : m_changes{Change{0, 0.0, secondsPerTickAtStart}} {
    if (ticksPerQuarter <= 0) return;
    for (const Tempo& tempo : temposByTick) {
        if (tempo.microsecondsPerQuarter == 0) continue;
        const double perTick = tempo.microsecondsPerQuarter / 1e6 / ticksPerQuarter;
        Change& last = m_changes.back();
        if (tempo.tick == last.tick) {
            last.secondsPerTick = perTick;
            continue;
        }
        m_changes.push_back(
            {tempo.tick, last.seconds + static_cast<double>(tempo.tick - last.tick) * last.secondsPerTick, perTick});
    }
}

double TempoMap::secondsAt(std::int64_t tick) const {
    tick = std::max<std::int64_t>(0, tick);
    const auto next = std::upper_bound(m_changes.begin(), m_changes.end(), tick,
                                       [](std::int64_t t, const Change& c) { return t < c.tick; });
    const Change& change = *std::prev(next);
    return change.seconds + static_cast<double>(tick - change.tick) * change.secondsPerTick;
}

std::int64_t TempoMap::tickAt(double seconds) const {
    seconds = std::max(0.0, seconds);
    const auto next = std::upper_bound(m_changes.begin(), m_changes.end(), seconds,
                                       [](double s, const Change& c) { return s < c.seconds; });
    const Change& change = *std::prev(next);
    const double ticks = (seconds - change.seconds) / change.secondsPerTick;
    return change.tick + static_cast<std::int64_t>(std::floor(ticks + 1e-9));
}

}  // namespace syllabeat::midi
