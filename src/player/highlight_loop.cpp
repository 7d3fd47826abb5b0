#include "highlight_loop.h"

#include <algorithm>
#include <cmath>

#include "display_time.h"

namespace syllabeat::player {

namespace {

// The slot a whole-valued field names, or nothing when no such slot exists.
std::optional<int> slotOf(double value) {
    if (!std::isfinite(value) || value < 0 || value > lyrics::kLastSlot) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

HighlightLoop::HighlightLoop(LoopFields fields, const lyrics::Sylls& table, const PlayClock& clock, SelectionSink& sink)
    : m_fields(fields), m_table(table), m_clock(clock), m_sink(sink) {}

double HighlightLoop::awaitedTime(const lyrics::Sylls& table, int slot) {
    const lyrics::SlotValue* time = table.TimeAt(slot);
    if (time == nullptr) return 0.0;
    return lyrics::AsNumber(*time).value_or(0.0);
}

void HighlightLoop::start() {
    m_fields.Current = 0;
    m_fields.SyllPosition = 0;
    showSelection();
}

void HighlightLoop::showSelection() {
    // The start goes to both boxes before the length goes to either; the flag is read anew
    // for each of the two steps.
    const long start = static_cast<long>(m_fields.SyllPosition);
    m_sink.setSelectionStart(LyricsTarget::Player, start);
    if (m_fields.FullScreenMode) m_sink.setSelectionStart(LyricsTarget::FullScreen, start);

    const std::optional<int> previous = slotOf(m_fields.Current - 1);
    if (!previous) return;  // slot -1 on the first pass: the selection stays a caret
    const long length = m_table.textLength(*previous);
    m_sink.setSelectionLength(LyricsTarget::Player, length);
    if (m_fields.FullScreenMode) m_sink.setSelectionLength(LyricsTarget::FullScreen, length);
}

HighlightLoop::Result HighlightLoop::poll() {
    const std::optional<int> current = slotOf(m_fields.Current);
    if (!current) return {Poll::PastTable, std::nullopt};
    if (*current > m_records) return {Poll::SongSung, std::nullopt};

    const std::optional<double> position = m_clock.positionSeconds();
    if (!position || !std::isfinite(*position)) return {Poll::Unreadable, std::nullopt};

    const double due = awaitedTime(m_table, *current);
    const double display = displayTime(*position, m_fields.TheOffset, m_fields.Correct);
    if (display < due) {
        Result waiting{Poll::Waiting, std::nullopt};
        const double rate = m_clock.rate();
        if (m_fields.TheOffset > 0 && rate > 0 && std::isfinite(rate)) {
            // ⌊P × TheOffset⌋ ≥ due − Correct − 100 once P × TheOffset reaches its ceiling.
            const double dueProduct = std::ceil(due - m_fields.Correct - kFixedLeadMs);
            const double duePosition = dueProduct / m_fields.TheOffset;
            waiting.dueInMs = std::max(0.0, (duePosition - *position) * 1000.0 / rate);
        }
        return waiting;
    }

    const long passed = m_table.textLength(*current - 1);  // -1 when that slot does not exist
    if (passed > 0) m_fields.SyllPosition += static_cast<double>(passed);
    m_fields.Current += 1;
    showSelection();
    if (!slotOf(m_fields.Current)) return {Poll::PastTable, std::nullopt};
    if (m_fields.Current > m_records) return {Poll::SongSung, std::nullopt};
    return {Poll::Advanced, std::nullopt};
}

}  // namespace syllabeat::player
