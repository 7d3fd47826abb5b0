#include "media/midi_file.h"

#include <algorithm>
#include <cmath>

namespace syllabeat::media {

namespace {

// No song keeps silent this long: a gap longer than this between one event and the next
// in any track is garbage read as a delta time (three or four such bytes give hours).
constexpr double kMaxSilenceSeconds = 60.0;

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
    // Data bytes of a channel message: each below 0x80, or the message is garbage.
    // Returns the last one.
    uint8_t data(int n) {
        uint8_t last = 0;
        for (int i = 0; i < n; ++i) {
            last = byte();
            if (last & 0x80) m_failed = true;
        }
        return last;
    }
    bool failed() const { return m_failed; }
    qsizetype at() const { return m_at; }

private:
    const QByteArray& m_bytes;
    qsizetype m_at;
    qsizetype m_end;
    bool m_failed = false;
};

struct Tempo {
    int64_t tick = 0;
    uint32_t microsecondsPerQuarter = 0;
};

// One MTrk chunk as read: every complete event's tick and the byte after it.
struct Track {
    qsizetype begin = 0;          // the first event's first byte
    std::vector<int64_t> ticks;   // non-decreasing
    std::vector<qsizetype> ends;  // the byte after each event
    bool endOfTrack = false;      // its last event is the end-of-track mark
    bool broken = false;          // an event that cannot be read ends it early
    bool rewritten = false;       // its chunk must be rebuilt (cut, or a wrong length)
    int64_t firstNote = -1;       // tick of its first note, if it has one

    qsizetype end() const { return ends.empty() ? begin : ends.back(); }
    int64_t lastTick() const { return ticks.empty() ? 0 : ticks.back(); }
};

// Chunk names are four letters or digits ("MTrk", "XFIH"); anything else is no chunk.
bool isChunkName(const QByteArray& id) {
    return id.size() == 4 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

struct Scan {
    std::vector<Track> tracks;
    std::vector<Tempo> tempos;  // from every track, in file order
    bool rewrite = false;       // what FluidSynth reads must be rebuilt
};

int channelDataBytes(uint8_t status) { return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2; }

// Reads the events of one track up to `end`, stopping at the end-of-track mark or at the
// first event that cannot be read.
Track readTrack(const QByteArray& bytes, qsizetype begin, qsizetype end, bool smpte, std::vector<Tempo>& tempos) {
    Track track;
    track.begin = begin;
    Reader reader(bytes, begin, end);
    int64_t tick = 0;
    uint8_t running = 0;
    while (!reader.atEnd()) {
        tick += reader.varLen();
        const uint8_t status = reader.byte();
        bool endOfTrack = false;
        std::optional<uint32_t> tempo;
        uint8_t channelStatus = 0;
        uint8_t lastData = 0;
        if (status < 0x80) {  // running status: this byte is the first data byte
            if (running == 0) {
                track.broken = true;
                break;
            }
            channelStatus = running;
            lastData = channelDataBytes(running) == 1 ? status : reader.data(1);
        } else if (status == 0xFF) {
            const uint8_t type = reader.byte();
            const uint32_t length = reader.varLen();
            if (type == 0x51 && length == 3 && !smpte)
                tempo = reader.be(3);
            else
                reader.skip(length);
            endOfTrack = type == 0x2F;
        } else if (status == 0xF0 || status == 0xF7) {
            reader.skip(reader.varLen());
        } else if (status > 0xF0) {  // system common and real-time messages have no place in a file
            track.broken = true;
            break;
        } else {
            running = status;
            channelStatus = status;
            lastData = reader.data(channelDataBytes(status));
        }
        if (reader.failed()) {  // the event runs past its chunk, or is garbage
            track.broken = true;
            break;
        }
        track.ticks.push_back(tick);
        track.ends.push_back(reader.at());
        if ((channelStatus & 0xF0) == 0x90 && lastData > 0 && track.firstNote < 0) track.firstNote = tick;
        if (tempo) tempos.push_back({tick, *tempo});
        if (endOfTrack) {
            track.endOfTrack = true;
            break;
        }
    }
    return track;
}

// Every track of the file: the chunks from `at` on, as many as the header announces.
Scan readTracks(const QByteArray& bytes, qsizetype at, uint32_t announced, bool smpte) {
    Scan scan;
    while (scan.tracks.size() < announced && at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        if (id != "MTrk" && !isChunkName(id)) {
            // No chunk starts here: the previous one gave a wrong length. The next track
            // is the next that can be found.
            scan.rewrite = true;
            at = bytes.indexOf("MTrk", at);
            if (at < 0) break;
            continue;
        }
        Reader chunk(bytes, at + 4, at + 8);
        const qsizetype begin = at + 8;
        const qsizetype declaredEnd = begin + static_cast<qsizetype>(chunk.be(4));
        if (id != "MTrk") {  // another kind of chunk: skipped, as the format asks
            at = declaredEnd;
            continue;
        }
        Track track = readTrack(bytes, begin, std::min(declaredEnd, bytes.size()), smpte, scan.tempos);
        at = declaredEnd;
        if (track.endOfTrack && track.end() != declaredEnd && bytes.mid(track.end(), 4) == "MTrk") {
            // The chunk's length is wrong: the next track follows the end-of-track mark.
            track.rewritten = true;
            at = track.end();
        } else if (declaredEnd > bytes.size() && !track.endOfTrack) {
            track.broken = true;  // the file was cut inside the track
        }
        if (track.broken) track.rewritten = true;
        scan.rewrite = scan.rewrite || track.rewritten;
        scan.tracks.push_back(std::move(track));
    }
    return scan;
}

struct Silence {
    int64_t afterTick = -1;  // -1: none
    double seconds = 0.0;
};

// The first gap between consecutive events (of any track) longer than any song keeps
// silent.
template <typename PerTick>
Silence firstSilence(const Scan& scan, double secondsPerTickAtStart, const PerTick& secondsPerTick) {
    std::vector<int64_t> ticks{0};
    for (const Track& track : scan.tracks) ticks.insert(ticks.end(), track.ticks.begin(), track.ticks.end());
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    double perTick = secondsPerTickAtStart;
    size_t nextTempo = 0;
    for (size_t i = 0; i + 1 < ticks.size(); ++i) {
        // A tempo set at this tick rules until the next one; the last of a tick wins.
        for (; nextTempo < scan.tempos.size() && scan.tempos[nextTempo].tick <= ticks[i]; ++nextTempo)
            if (scan.tempos[nextTempo].microsecondsPerQuarter != 0)
                perTick = secondsPerTick(scan.tempos[nextTempo].microsecondsPerQuarter);
        const double gap = static_cast<double>(ticks[i + 1] - ticks[i]) * perTick;
        if (gap > kMaxSilenceSeconds) return {ticks[i], gap};
    }
    return {};
}

// Drops every event after this tick, tempo changes included.
void cutAfter(Scan& scan, int64_t tick) {
    for (Track& track : scan.tracks) {
        const auto kept = std::upper_bound(track.ticks.begin(), track.ticks.end(), tick) - track.ticks.begin();
        if (static_cast<size_t>(kept) == track.ticks.size()) continue;
        track.ticks.resize(static_cast<size_t>(kept));
        track.ends.resize(static_cast<size_t>(kept));
        track.endOfTrack = false;
        track.broken = false;  // it ends at the silence, before its own damage
        track.rewritten = true;
    }
    auto& tempos = scan.tempos;
    tempos.erase(std::remove_if(tempos.begin(), tempos.end(), [&](const Tempo& t) { return t.tick > tick; }),
                 tempos.end());
}

// Finds the SMF inside a RIFF RMID file, or takes the bytes as they are.
QByteArray unwrap(const QByteArray& bytes) {
    if (bytes.startsWith("RIFF") && bytes.size() >= 20 && bytes.mid(8, 4) == "RMID") {
        const qsizetype at = bytes.indexOf("MThd", 12);
        if (at >= 0) return bytes.mid(at);
    }
    return bytes;
}

void appendBe(QByteArray& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The file as FluidSynth should read it: the header and every track up to its damage, each
// closed by an end-of-track mark.
QByteArray rebuild(const QByteArray& bytes, uint32_t format, uint32_t division, const std::vector<Track>& tracks) {
    QByteArray out("MThd");
    appendBe(out, 6, 4);
    appendBe(out, format, 2);
    appendBe(out, static_cast<uint32_t>(tracks.size()), 2);
    appendBe(out, division, 2);
    for (const Track& track : tracks) {
        QByteArray body = bytes.mid(track.begin, track.end() - track.begin);
        if (!track.endOfTrack) body.append("\x00\xFF\x2F\x00", 4);
        out.append("MTrk");
        appendBe(out, static_cast<uint32_t>(body.size()), 4);
        out.append(body);
    }
    return out;
}

QString silenceText(double seconds) {
    if (seconds >= 2 * 3600.0) return QStringLiteral("%1 hours").arg(seconds / 3600.0, 0, 'f', 1);
    const long minutes = std::lround(seconds / 60.0);
    return minutes == 1 ? QStringLiteral("a minute") : QStringLiteral("%1 minutes").arg(minutes);
}

ParsedMidi refused(QString damage) { return {std::nullopt, std::move(damage)}; }

}  // namespace

ParsedMidi MidiTempoMap::parse(const QByteArray& input) {
    MidiTempoMap map;
    const QByteArray bytes = unwrap(input);
    if (!bytes.startsWith("MThd")) return refused(QStringLiteral("it holds no MIDI header"));
    Reader header(bytes, 4, bytes.size());
    const uint32_t headerLength = header.be(4);
    const uint32_t format = header.be(2);
    const uint32_t announced = header.be(2);
    const uint32_t division = header.be(2);
    if (header.failed() || headerLength < 6) return refused(QStringLiteral("its header is cut short"));
    if (format > 2) return refused(QStringLiteral("its header gives the unknown format %1").arg(format));
    if (announced == 0) return refused(QStringLiteral("its header announces no tracks"));
    if (division == 0) return refused(QStringLiteral("its header divides a beat into 0 ticks"));

    double secondsPerTickAtStart = 0.0;
    const bool smpte = division & 0x8000;
    if (smpte) {  // SMPTE frames per second and ticks per frame: no tempo applies
        const int fps = 256 - static_cast<int>((division >> 8) & 0xFF);
        const int perFrame = static_cast<int>(division & 0xFF);
        if (fps <= 0 || perFrame <= 0) return refused(QStringLiteral("its header gives an impossible frame rate"));
        secondsPerTickAtStart = 1.0 / ((fps == 29 ? 29.97 : fps) * perFrame);
    } else {
        secondsPerTickAtStart = 0.5 / division;  // 120 bpm until a tempo event says otherwise
    }

    Scan scan = readTracks(bytes, 8 + static_cast<qsizetype>(headerLength), announced, smpte);
    std::vector<Track>& tracks = scan.tracks;
    std::vector<Tempo>& tempos = scan.tempos;
    bool rewrite = scan.rewrite;
    if (tracks.empty()) return refused(QStringLiteral("it holds no track"));

    std::stable_sort(tempos.begin(), tempos.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    const auto secondsPerTick = [&](uint32_t microseconds) {
        return smpte || microseconds == 0 ? secondsPerTickAtStart : microseconds / 1e6 / division;
    };

    // The first gap in which nothing happens for longer than any song keeps silent ends
    // the song: what follows it is not believed.
    const Silence silence = firstSilence(scan, secondsPerTickAtStart, secondsPerTick);
    const int64_t cutTick = silence.afterTick;
    if (cutTick >= 0) {
        rewrite = true;
        cutAfter(scan, cutTick);
    }

    map.m_changes.push_back({0, 0.0, secondsPerTickAtStart});
    for (const Tempo& tempo : tempos) {
        if (tempo.microsecondsPerQuarter == 0) continue;
        const double perTick = secondsPerTick(tempo.microsecondsPerQuarter);
        Change& last = map.m_changes.back();
        if (tempo.tick == last.tick) {
            last.secondsPerTick = perTick;
            continue;
        }
        map.m_changes.push_back(
            {tempo.tick, last.seconds + static_cast<double>(tempo.tick - last.tick) * last.secondsPerTick, perTick});
    }
    bool notes = false;
    for (const Track& track : tracks) {
        map.m_lastTick = std::max(map.m_lastTick, track.lastTick());
        notes = notes || (track.firstNote >= 0 && (cutTick < 0 || track.firstNote <= cutTick));
    }

    // Says the first damage the listener meets.
    QString damage;
    double damageAt = 0.0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!tracks[i].broken) continue;
        const double seconds = map.secondsAt(tracks[i].lastTick());
        if (!damage.isEmpty() && seconds >= damageAt) continue;
        damageAt = seconds;
        damage = QStringLiteral("track %1 breaks off at %2 s").arg(i + 1).arg(seconds, 0, 'f', 1);
    }
    if (cutTick >= 0 && (damage.isEmpty() || map.secondsAt(cutTick) < damageAt))
        damage = QStringLiteral("it falls silent for %1 after %2 s")
                     .arg(silenceText(silence.seconds))
                     .arg(map.secondsAt(cutTick), 0, 'f', 1);
    if (damage.isEmpty() && tracks.size() < announced) {
        const auto missing = announced - tracks.size();
        damage = (missing == 1 ? QStringLiteral("%1 of its %2 tracks is missing")
                               : QStringLiteral("%1 of its %2 tracks are missing"))
                     .arg(missing)
                     .arg(announced);
    }
    // Nothing usable is left when no note comes before the damage.
    if (!damage.isEmpty() && (!notes || map.m_lastTick == 0)) return refused(damage);

    map.m_smf = rewrite || tracks.size() < announced ? rebuild(bytes, format, division, tracks) : bytes;
    return {std::move(map), damage};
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
