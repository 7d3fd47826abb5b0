#include "media/midi_file.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace syllabeat::media {

namespace {

class Reader {
public:
    Reader(const QByteArray& bytes, qsizetype begin, qsizetype end) : m_bytes(bytes), m_at(begin), m_end(end) {}
    bool atEnd() const { return m_at >= m_end; }
    bool has(qsizetype n) const { return m_end - m_at >= n; }
    uint8_t byte() { return has(1) ? static_cast<uint8_t>(m_bytes[m_at++]) : (m_failed = true, 0); }
    uint32_t be(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | byte();
        return v;
    }
    uint32_t varLen() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        m_failed = true;
        return v;
    }
    void skip(qsizetype n) {
        if (!has(n)) m_failed = true;
        m_at = std::min(m_end, m_at + n);
    }
    bool failed() const { return m_failed; }
    qsizetype at() const { return m_at; }

private:
    const QByteArray& m_bytes;
    qsizetype m_at;
    qsizetype m_end;
    bool m_failed = false;
};

// Finds the SMF inside a RIFF RMID file, or takes the bytes as they are.
QByteArray unwrap(const QByteArray& bytes) {
    if (bytes.startsWith("RIFF") && bytes.size() >= 20 && bytes.mid(8, 4) == "RMID") {
        const qsizetype at = bytes.indexOf("MThd", 12);
        if (at >= 0) return bytes.mid(at);
    }
    return bytes;
}

}  // namespace

std::optional<MidiTempoMap> MidiTempoMap::parse(const QByteArray& input) {
    MidiTempoMap map;
    map.m_smf = unwrap(input);
    const QByteArray& bytes = map.m_smf;
    if (!bytes.startsWith("MThd")) return std::nullopt;
    Reader header(bytes, 4, bytes.size());
    const uint32_t headerLength = header.be(4);
    const uint32_t format = header.be(2);
    const uint32_t tracks = header.be(2);
    const uint32_t division = header.be(2);
    if (header.failed() || headerLength < 6 || format > 2 || tracks == 0 || division == 0) return std::nullopt;

    double secondsPerTickAtStart = 0.0;
    bool smpte = false;
    if (division & 0x8000) {  // SMPTE frames per second and ticks per frame: no tempo applies
        const int fps = 256 - static_cast<int>((division >> 8) & 0xFF);
        const int perFrame = static_cast<int>(division & 0xFF);
        if (fps <= 0 || perFrame <= 0) return std::nullopt;
        secondsPerTickAtStart = 1.0 / ((fps == 29 ? 29.97 : fps) * perFrame);
        smpte = true;
    } else {
        secondsPerTickAtStart = 0.5 / division;  // 120 bpm until a tempo event says otherwise
    }

    std::map<int64_t, uint32_t> tempos;  // tick -> microseconds per quarter note
    qsizetype at = 8 + static_cast<qsizetype>(headerLength);
    uint32_t found = 0;
    while (found < tracks && at + 8 <= bytes.size()) {
        Reader chunk(bytes, at, bytes.size());
        const QByteArray id = bytes.mid(at, 4);
        chunk.skip(4);
        const uint32_t length = chunk.be(4);
        const qsizetype begin = at + 8;
        const qsizetype end = std::min<qsizetype>(bytes.size(), begin + static_cast<qsizetype>(length));
        at = begin + static_cast<qsizetype>(length);
        if (id != "MTrk") continue;
        ++found;
        Reader track(bytes, begin, end);
        int64_t tick = 0;
        uint8_t running = 0;
        while (!track.atEnd() && !track.failed()) {
            tick += track.varLen();
            uint8_t status = track.byte();
            if (status < 0x80) {  // running status: this byte is the first data byte
                if (running == 0) return std::nullopt;
                const int data = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 0 : 1;
                track.skip(data);
                map.m_lastTick = std::max(map.m_lastTick, tick);
                continue;
            }
            if (status == 0xFF) {
                const uint8_t type = track.byte();
                const uint32_t len = track.varLen();
                if (type == 0x51 && len == 3 && !smpte) {
                    tempos[tick] = track.be(3);
                } else {
                    track.skip(len);
                }
                map.m_lastTick = std::max(map.m_lastTick, tick);
                if (type == 0x2F) break;
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                track.skip(track.varLen());
                continue;
            }
            running = status;
            const int data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            track.skip(data);
            map.m_lastTick = std::max(map.m_lastTick, tick);
        }
        if (track.failed()) return std::nullopt;
    }
    if (found == 0) return std::nullopt;

    map.m_changes.push_back({0, 0.0, secondsPerTickAtStart});
    for (const auto& [tick, microseconds] : tempos) {
        if (microseconds == 0) continue;
        const double perTick = microseconds / 1e6 / division;
        Change& last = map.m_changes.back();
        if (tick == last.tick) {
            last.secondsPerTick = perTick;
            continue;
        }
        map.m_changes.push_back({tick, last.seconds + (tick - last.tick) * last.secondsPerTick, perTick});
    }
    return map;
}

double MidiTempoMap::secondsAt(int64_t tick) const {
    tick = std::max<int64_t>(0, tick);
    auto next = std::upper_bound(m_changes.begin(), m_changes.end(), tick,
                                 [](int64_t t, const Change& c) { return t < c.tick; });
    const Change& change = *std::prev(next);
    return change.seconds + static_cast<double>(tick - change.tick) * change.secondsPerTick;
}

int64_t MidiTempoMap::tickAt(double seconds) const {
    seconds = std::max(0.0, seconds);
    auto next = std::upper_bound(m_changes.begin(), m_changes.end(), seconds,
                                 [](double s, const Change& c) { return s < c.seconds; });
    const Change& change = *std::prev(next);
    const double ticks = (seconds - change.seconds) / change.secondsPerTick;
    return change.tick + static_cast<int64_t>(std::floor(ticks + 1e-9));
}

}  // namespace syllabeat::media
