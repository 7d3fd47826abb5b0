#include "full_screen_cue.h"

#include <algorithm>
#include <cmath>

#include "highlight_loop.h"

namespace syllabeat::player {

namespace {

bool isBreak(char c) { return c == '\r' || c == '\n'; }

// The characters sung: the text without its spaces and breaks at the end.
long sungLength(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && (isBreak(text[end - 1]) || text[end - 1] == ' ')) --end;
    return static_cast<long>(end);
}

// The first line starting after this time, or the end.
std::vector<SungLine>::const_iterator nextLine(const std::vector<SungLine>& lines, double displayMs) {
    return std::upper_bound(lines.begin(), lines.end(), displayMs,
                            [](double t, const SungLine& line) { return t < line.startMs; });
}

// Whether the countdown runs before this line.
bool countsDown(const std::vector<SungLine>& lines, std::vector<SungLine>::const_iterator line) {
    if (line == lines.begin()) return true;
    return line->startMs - std::prev(line)->endMs > kLongPauseMs;
}

}  // namespace

std::vector<SungLine> sungLines(const lyrics::Sylls& table, int count) {
    std::vector<SungLine> lines;
    // A line timed before the one above it (an untimed syllable counts as 0) is shown once
    // the one above has started, as the highlight reaches it.
    const auto keep = [&lines](SungLine line) {
        if (!lines.empty()) line.startMs = std::max(line.startMs, lines.back().startMs);
        line.endMs = std::max(line.endMs, line.startMs);
        lines.push_back(line);
    };
    std::optional<SungLine> open;  // the line being gathered, from its first sung syllable
    for (int slot = 1; slot <= count && lyrics::Sylls::isSlot(slot); ++slot) {
        const std::string text = lyrics::AsText(*table.TextAt(slot));
        const double time = HighlightLoop::awaitedTime(table, slot);
        const long length = sungLength(text);
        if (length > 0) {
            const double next = slot < count ? HighlightLoop::awaitedTime(table, slot + 1) : time;
            double end = time + length * kSungMsPerCharacter;
            if (slot < count && next >= time) end = std::min(end, next);
            if (!open) open = SungLine{time, end};
            open->endMs = std::max(open->endMs, end);
        }
        if (open && !text.empty() && isBreak(text.back())) {
            keep(*open);
            open.reset();
        }
    }
    if (open) keep(*open);
    return lines;
}

FullScreenCue fullScreenCueAt(const std::vector<SungLine>& lines, double displayMs) {
    FullScreenCue cue;
    if (lines.empty()) return cue;
    const auto line = nextLine(lines, displayMs);
    if (line == lines.end()) return cue;
    cue.songTitle = line == lines.begin();
    const double wait = line->startMs - displayMs;
    if (countsDown(lines, line) && wait <= kCountdownMs) {
        cue.dots = std::clamp(static_cast<int>(std::ceil(wait / 1000.0)), 1, kCountdownDots);
    }
    return cue;
}

std::optional<double> nextCueChangeMs(const std::vector<SungLine>& lines, double displayMs) {
    const auto line = nextLine(lines, displayMs);
    if (line == lines.end()) return std::nullopt;
    if (!countsDown(lines, line)) return line->startMs;  // a line start may end a title
    // The moments a dot goes out, and the line's start.
    for (int dots = kCountdownDots; dots >= 0; --dots) {
        const double at = line->startMs - dots * 1000.0;
        if (at > displayMs) return at;
    }
    return line->startMs;
}

}  // namespace syllabeat::player
