#pragma once
// The engine's position read every millisecond against the steady clock, and the event
// loop run for a while, for the harnesses that measure the clock.

#include <cstdint>
#include <vector>

namespace syllabeat::bench {

struct PositionSample {
    int64_t ns;  // steady clock
    double position;
};
using PositionLog = std::vector<PositionSample>;

// Position at a steady time, interpolated between the readings taken around it; NaN outside.
double positionAt(const PositionLog& log, int64_t ns);

// Steady time at which the position first reaches a source time, or -1.
int64_t timeOfPosition(const PositionLog& log, double source);

// Runs the event loop for a while without the 10 ms polling of QTest::qWait, which would
// count in the CPU figures.
void runFor(int ms);

}  // namespace syllabeat::bench
