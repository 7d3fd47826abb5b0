#include "position_log.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace syllabeat::bench {

double positionAt(const PositionLog& log, int64_t ns) {
    auto after =
        std::lower_bound(log.begin(), log.end(), ns, [](const PositionSample& s, int64_t t) { return s.ns < t; });
    if (after == log.begin() || after == log.end()) return NAN;
    const PositionSample& a = *std::prev(after);
    const PositionSample& b = *after;
    return a.position + (b.position - a.position) * static_cast<double>(ns - a.ns) / static_cast<double>(b.ns - a.ns);
}

int64_t timeOfPosition(const PositionLog& log, double source) {
    for (size_t i = 1; i < log.size(); ++i)
        if (log[i].position >= source && log[i - 1].position < source) {
            const double f = (source - log[i - 1].position) / (log[i].position - log[i - 1].position);
            return log[i - 1].ns + static_cast<int64_t>(f * static_cast<double>(log[i].ns - log[i - 1].ns));
        }
    return -1;
}

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace syllabeat::bench
