#include "midi_file.h"

#include <algorithm>

namespace syllabeat::interchange::detail {

namespace {

std::uint32_t be32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint16_t be16(std::string_view b, std::size_t at) {
    return std::uint16_t((std::uint8_t(b[at]) << 8) | std::uint8_t(b[at + 1]));
}

// One track's bytes, read with bounds.
class TrackReader {
public:
    TrackReader(std::string_view data, int track, MidiContents& out, Warnings& warnings)
        : m_data(data), m_track(track), m_out(out), m_warnings(warnings) {}

    // Reads events up to the end of track or the end of the bytes; a garbled event ends the
    // track with a warning.
    void read() {
        std::uint64_t tick = 0;
        std::uint8_t running = 0;
        while (m_at < m_data.size()) {
            std::uint32_t delta = 0;
            if (!varLength(delta)) {
                return garbled("a time that runs past the end of the track");
            }
            tick += delta;
            if (m_at >= m_data.size()) {
                return garbled("an event cut off after its time");
            }
            std::uint8_t status = std::uint8_t(m_data[m_at]);
            if (status < 0x80) {
                if (running == 0) {
                    return garbled("a data byte where an event should start");
                }
                status = running;
            } else {
                ++m_at;
            }
            if (status == 0xFF) {
                running = 0;
                if (m_at >= m_data.size()) {
                    return garbled("a meta event cut off");
                }
                const std::uint8_t type = std::uint8_t(m_data[m_at++]);
                std::uint32_t length = 0;
                if (!varLength(length) || length > m_data.size() - m_at) {
                    return garbled("a meta event longer than the track");
                }
                const std::string_view payload = m_data.substr(m_at, length);
                m_at += length;
                if (type == 0x2F) {
                    return;  // end of track
                }
                meta(type, payload, tick);
            } else if (status == 0xF0 || status == 0xF7) {
                running = 0;
                std::uint32_t length = 0;
                if (!varLength(length) || length > m_data.size() - m_at) {
                    return garbled("a system exclusive message longer than the track");
                }
                m_at += length;
            } else if (status >= 0xF0) {
                return garbled("a status byte that a MIDI file cannot hold");
            } else {
                running = status;
                const std::size_t dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                if (dataBytes > m_data.size() - m_at) {
                    return garbled("a channel message cut off");
                }
                m_at += dataBytes;
            }
        }
    }

private:
    bool varLength(std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (m_at >= m_data.size()) {
                return false;
            }
            const std::uint8_t byte = std::uint8_t(m_data[m_at++]);
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }

    void meta(std::uint8_t type, std::string_view payload, std::uint64_t tick) {
        if (type == 0x01 || type == 0x03 || type == 0x05) {
            m_out.texts.push_back(MidiTextEvent{tick, m_track, type, std::string(payload), m_out.texts.size()});
        } else if (type == 0x51 && payload.size() == 3) {
            const std::uint32_t tempo = (std::uint32_t(std::uint8_t(payload[0])) << 16) |
                                        (std::uint32_t(std::uint8_t(payload[1])) << 8) | std::uint8_t(payload[2]);
            if (tempo > 0) {
                m_out.tempos.push_back(MidiTempo{tick, tempo});
            }
        }
    }

    void garbled(const char* what) {
        m_warnings.add("Track " + std::to_string(m_track) + " has " + what + "; the rest of the track was left out.");
        m_at = m_data.size();
    }

    std::string_view m_data;
    std::size_t m_at = 0;
    int m_track;
    MidiContents& m_out;
    Warnings& m_warnings;
};

}  // namespace

MidiContents readMidiFile(std::string_view bytes, Warnings& warnings) {
    if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd") {
        throw ImportFailure{"The file is not a MIDI file (it does not start with \"MThd\")."};
    }
    const std::uint32_t headerLength = be32(bytes, 4);
    if (headerLength < 6 || headerLength > bytes.size() - 8) {
        throw ImportFailure{"The MIDI file's header is cut off or garbled."};
    }
    MidiContents contents;
    contents.division = be16(bytes, 12);
    std::size_t at = 8 + std::size_t(headerLength);
    while (bytes.size() - at >= 8) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t length = be32(bytes, at + 4);
        at += 8;
        std::size_t available = bytes.size() - at;
        const bool cut = length > available;
        const std::size_t take = cut ? available : std::size_t(length);
        if (id == "MTrk") {
            ++contents.tracks;
            if (cut) {
                warnings.add("The file is cut off inside track " + std::to_string(contents.tracks) +
                             "; the events after that point are missing.");
            }
            TrackReader(bytes.substr(at, take), contents.tracks, contents, warnings).read();
        }
        at += take;
    }
    if (at < bytes.size()) {
        warnings.add("The file ends inside a chunk header; it is cut off.");
    }
    const int declared = be16(bytes, 10);
    if (contents.tracks < declared) {
        warnings.add("The header announces " + std::to_string(declared) + " tracks but the file holds " +
                     std::to_string(contents.tracks) + "; it may be cut off.");
    }
    std::stable_sort(contents.tempos.begin(), contents.tempos.end(),
                     [](const MidiTempo& a, const MidiTempo& b) { return a.tick < b.tick; });
    return contents;
}

MidiClock::MidiClock(std::uint16_t division, const std::vector<MidiTempo>& tempos) {
    if (division & 0x8000) {
        // SMPTE: the high byte is minus the frames per second, the low byte ticks per frame.
        const int frames = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
        const int ticksPerFrame = division & 0xFF;
        double fps = 0;
        switch (frames) {
        case 24: fps = 24; break;
        case 25: fps = 25; break;
        case 29: fps = 30000.0 / 1001.0; break;
        case 30: fps = 30; break;
        default: break;
        }
        if (fps == 0 || ticksPerFrame == 0) {
            throw ImportFailure{"The MIDI file counts time in SMPTE frames at a rate (" + std::to_string(frames) +
                                " frames, " + std::to_string(ticksPerFrame) +
                                " ticks each) that MIDI does not define."};
        }
        m_segments.push_back(Segment{0, 0.0, 1000.0 / (fps * ticksPerFrame)});
        return;
    }
    if (division == 0) {
        throw ImportFailure{"The MIDI file's header gives 0 ticks per quarter note, so its times cannot be read."};
    }
    auto msPerTick = [division](std::uint32_t tempo) { return tempo / 1000.0 / division; };
    m_segments.push_back(Segment{0, 0.0, msPerTick(kDefaultMicrosecondsPerQuarter)});
    for (const MidiTempo& tempo : tempos) {
        Segment& last = m_segments.back();
        if (tempo.tick == last.tick) {
            last.msPerTick = msPerTick(tempo.microsecondsPerQuarter);
            continue;
        }
        const double ms = last.ms + double(tempo.tick - last.tick) * last.msPerTick;
        m_segments.push_back(Segment{tempo.tick, ms, msPerTick(tempo.microsecondsPerQuarter)});
    }
}

double MidiClock::msAt(std::uint64_t tick) const {
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), tick,
                               [](std::uint64_t t, const Segment& s) { return t < s.tick; });
    const Segment& s = *(it - 1);
    return s.ms + double(tick - s.tick) * s.msPerTick;
}

}  // namespace syllabeat::interchange::detail
