#include "sung_progress.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <string>

#include "display_time.h"
#include "highlight_loop.h"

namespace syllabeat::player {

namespace {

// A part's characters as they are sung: what is drawn, one grapheme cluster each (a letter
// with its accents, a conjunct, an emoji sequence), whatever its UTF-8 bytes; its line breaks
// take no time.
struct PartText {
    long characters = 0;
    bool endsLine = false;
};

PartText partText(const lyrics::Sylls& table, int syllable) {
    const lyrics::SlotValue* cell = table.TextAt(syllable);
    const std::string text = cell != nullptr ? lyrics::AsText(*cell) : std::string();
    PartText part;
    if (text.empty()) return part;
    const QString drawn = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, drawn);
    for (qsizetype at = 0; at < drawn.size();) {
        const qsizetype next = clusters.toNextBoundary();
        const qsizetype until = next < 0 ? drawn.size() : next;
        const QChar first = drawn.at(at);
        if (first == u'\r' || first == u'\n')
            part.endsLine = true;
        else
            ++part.characters;
        at = until;
    }
    return part;
}

double median(std::vector<double> values) {
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 != 0) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

}  // namespace

SungProgress::SungProgress(const lyrics::Sylls& table, int records) {
    m_syllables = std::clamp(records, 0, lyrics::kMaxRecords);
    std::vector<long> characters;
    std::vector<int> lineOf;  // of each part
    int line = 0;
    bool lineEnds = false;  // the part before ended its line
    // Syllables the song reaches before its first timed one, coloured as part of that one.
    long leadingLength = 0;
    long leadingCharacters = 0;
    bool leadingEndsLine = false;

    // The loop awaits slot 0 first, then each syllable once the one before it was reached.
    double reached = HighlightLoop::awaitedTime(table, 0);
    long start = 0;
    for (int k = 1; k <= m_syllables; ++k) {
        const double awaited = HighlightLoop::awaitedTime(table, k);
        const long length = std::max(0L, table.textLength(k));
        const PartText text = partText(table, k);
        if (awaited > reached) {
            reached = awaited;
            if (lineEnds) ++line;
            m_parts.push_back({reached, k, start - leadingLength, length + leadingLength, 0.0});
            characters.push_back(text.characters + leadingCharacters);
            lineOf.push_back(line);
            lineEnds = text.endsLine || leadingEndsLine;
            leadingLength = leadingCharacters = 0;
            leadingEndsLine = false;
        } else if (m_parts.empty()) {
            leadingLength += length;
            leadingCharacters += text.characters;
            leadingEndsLine = leadingEndsLine || text.endsLine;
        } else {
            Part& part = m_parts.back();
            part.lastSyllable = k;
            part.length += length;
            characters.back() += text.characters;
            lineEnds = lineEnds || text.endsLine;
        }
        start += length;
    }
    if (m_parts.empty()) return;

    // The pace of each line: how long its characters take where one part follows another
    // without a pause.
    const int lines = lineOf.back() + 1;
    std::vector<std::vector<double>> samples(static_cast<std::size_t>(lines));
    std::vector<double> all;
    for (std::size_t i = 0; i + 1 < m_parts.size(); ++i) {
        const double gap = m_parts[i + 1].reachedMs - m_parts[i].reachedMs;
        if (gap > kPauseMs || characters[i] <= 0) continue;
        const double perCharacter = gap / static_cast<double>(characters[i]);
        samples[static_cast<std::size_t>(lineOf[i])].push_back(perCharacter);
        all.push_back(perCharacter);
    }
    const double songPace = all.empty() ? kDefaultMsPerCharacter : median(all);
    std::vector<double> linePace(static_cast<std::size_t>(lines), songPace);
    for (std::size_t l = 0; l < samples.size(); ++l) {
        if (!samples[l].empty()) linePace[l] = median(samples[l]);
    }

    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        const double atPace = static_cast<double>(characters[i]) * linePace[static_cast<std::size_t>(lineOf[i])];
        double fill = atPace;
        if (i + 1 < m_parts.size()) {
            const double gap = m_parts[i + 1].reachedMs - m_parts[i].reachedMs;
            fill = gap > kPauseMs ? std::min(gap, atPace) : gap;
        }
        // Line breaks alone are not drawn: nothing to fill.
        m_parts[i].fillMs = characters[i] > 0 ? fill : 0.0;
    }
}

SungPoint SungProgress::at(double displayMs, std::optional<double> songEndMs) const {
    SungPoint point;
    if (!std::isfinite(displayMs)) return point;
    // The last part already reached.
    const auto after = std::upper_bound(m_parts.begin(), m_parts.end(), displayMs,
                                        [](double t, const Part& part) { return t < part.reachedMs; });
    if (after != m_parts.end()) point.nextStartMs = after->reachedMs;
    if (after == m_parts.begin()) return point;
    const Part& part = *(after - 1);
    point.syllable = part.lastSyllable;
    point.start = part.start;
    point.length = part.length;
    point.durationMs = part.fillMs;
    if (songEndMs && std::isfinite(*songEndMs))
        point.durationMs = std::min(point.durationMs, std::max(0.0, *songEndMs - part.reachedMs));
    point.fraction = point.durationMs > 0 ? std::clamp((displayMs - part.reachedMs) / point.durationMs, 0.0, 1.0) : 1.0;
    return point;
}

SungPoint SungProgress::at(const PlayClock& clock, std::int16_t theOffset, double correct,
                           std::optional<double> songEndSeconds) const {
    const std::optional<double> position = clock.positionSeconds();
    if (!position) return {};
    std::optional<double> songEndMs;
    if (songEndSeconds) songEndMs = displayTime(*songEndSeconds, theOffset, correct);
    return at(displayTime(*position, theOffset, correct), songEndMs);
}

}  // namespace syllabeat::player
