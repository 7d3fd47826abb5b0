#include "midi/midi_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "midi/byte_reader.h"
#include "midi/smf_layout.h"
#include "midi/smf_rebuild.h"
#include "midi/track_reader.h"

namespace syllabeat::midi {

namespace {

using detail::ByteReader;
using detail::TrackRead;

// No song keeps silent this long: a gap longer than this between one event and the next
// in any track is garbage read as a delta time (three or four such bytes give hours).
constexpr double kMaxSilenceSeconds = 60.0;

// Chunk names are four letters or digits ("MTrk", "XFIH"); anything else is no chunk.
bool isChunkName(std::string_view id) {
    return id.size() == 4 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// The Standard MIDI File inside a RIFF RMID file, or the bytes as they are.
std::string_view unwrap(std::string_view bytes) {
    if (bytes.size() >= 20 && bytes.substr(0, 4) == detail::kRiff && bytes.substr(8, 4) == detail::kRmid) {
        const std::size_t at = bytes.find(detail::kHeaderChunk, 12);
        if (at != std::string_view::npos) return bytes.substr(at);
    }
    return bytes;
}

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string silenceText(double seconds) {
    if (seconds >= 2 * 3600.0) return oneDecimal(seconds / 3600.0) + " hours";
    const long minutes = std::lround(seconds / 60.0);
    return minutes == 1 ? "a minute" : std::to_string(minutes) + " minutes";
}

MidiRead refused(std::string why) { return MidiRead{std::nullopt, false, std::move(why)}; }

struct TrackChunk {
    TrackRead read;
    bool cutOff = false;  // the file ends inside it
};

struct Scan {
    std::vector<TrackChunk> tracks;
    std::vector<TextEvent> texts;
    std::vector<Tempo> tempos;  // from every track, in file order
    bool rewrite = false;       // what a synthesiser reads must be rebuilt
};

// Every track of the file: the chunks from `at` on, as many as the header announces.
Scan readTracks(std::string_view bytes, std::size_t at, std::uint32_t announced, bool smpte) {
    Scan scan;
    while (scan.tracks.size() < announced && bytes.size() >= 8 && at <= bytes.size() - 8) {
        const std::string_view id = bytes.substr(at, 4);
        if (id != detail::kTrackChunk && !isChunkName(id)) {
            // No chunk starts here: the previous one gave a wrong length. The next track
            // is the next that can be found.
            scan.rewrite = true;
            at = bytes.find(detail::kTrackChunk, at);
            if (at == std::string_view::npos) break;
            continue;
        }
        ByteReader chunk(bytes, at + 4, at + 8);
        const std::size_t begin = at + 8;
        const std::size_t declaredEnd = begin + chunk.bigEndian(4);
        if (id != detail::kTrackChunk) {  // another kind of chunk: skipped, as the format asks
            at = declaredEnd;
            continue;
        }
        const int number = static_cast<int>(scan.tracks.size()) + 1;
        TrackChunk track{detail::readTrack(bytes, begin, std::min(declaredEnd, bytes.size()), number, smpte, scan.texts,
                                           scan.tempos),
                         false};
        at = declaredEnd;
        const std::size_t readEnd = track.read.events.empty() ? begin : track.read.events.back().end;
        bool rewritten = false;
        if (track.read.endOfTrack && readEnd != declaredEnd && bytes.substr(readEnd, 4) == detail::kTrackChunk) {
            // The chunk's length is wrong: the next track follows the end-of-track mark.
            rewritten = true;
            at = readEnd;
        } else if (declaredEnd > bytes.size() && !track.read.endOfTrack) {
            // The file was cut inside the track: that, not the event it cut, is the damage.
            track.cutOff = true;
            if (!track.read.broken() || track.read.brokenBy == detail::kRunsPastItsEnd)
                track.read.brokenBy = "the file is cut off inside it";
        }
        if (track.read.broken()) rewritten = true;
        for (const detail::TrackEvent& event : track.read.events) rewritten = rewritten || event.restatedStatus != 0;
        scan.rewrite = scan.rewrite || rewritten;
        scan.tracks.push_back(std::move(track));
    }
    return scan;
}

struct Silence {
    std::int64_t afterTick = -1;  // -1: none
    double seconds = 0.0;
};

// The first gap between consecutive events (of any track) longer than any song keeps silent.
Silence firstSilence(const Scan& scan, const TempoMap& map) {
    std::vector<std::int64_t> ticks{0};
    for (const TrackChunk& track : scan.tracks)
        for (const detail::TrackEvent& event : track.read.events) ticks.push_back(event.tick);
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    for (std::size_t i = 0; i + 1 < ticks.size(); ++i) {
        const double gap = map.secondsAt(ticks[i + 1]) - map.secondsAt(ticks[i]);
        if (gap > kMaxSilenceSeconds) return {ticks[i], gap};
    }
    return {};
}

// Drops every event after this tick, tempo changes and texts included.
void cutAfter(Scan& scan, std::int64_t tick) {
    for (TrackChunk& track : scan.tracks) {
        auto& events = track.read.events;
        const auto kept = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.tick > tick; });
        if (kept == events.end()) continue;
        events.erase(kept, events.end());
        track.read.endOfTrack = false;
        track.read.brokenBy.clear();  // it ends at the silence, before its own damage
        track.cutOff = false;
        if (track.read.firstNote > tick) track.read.firstNote = -1;
    }
    std::erase_if(scan.tempos, [&](const Tempo& t) { return t.tick > tick; });
    std::erase_if(scan.texts, [&](const TextEvent& t) { return t.tick > tick; });
}

}  // namespace

bool looksLikeMidi(std::string_view head) {
    return head.substr(0, 4) == detail::kHeaderChunk ||
           (head.substr(0, 4) == detail::kRiff && head.size() >= 12 && head.substr(8, 4) == detail::kRmid);
}

MidiRead readMidiFile(std::string_view input) {
    const std::string_view bytes = unwrap(input);
    if (bytes.substr(0, 4) != detail::kHeaderChunk) return MidiRead{std::nullopt, true, "it holds no MIDI header"};
    ByteReader header(bytes, 4, bytes.size());
    const std::uint32_t headerLength = header.bigEndian(4);
    const std::uint32_t format = header.bigEndian(2);
    const std::uint32_t announced = header.bigEndian(2);
    const std::uint32_t division = header.bigEndian(2);
    if (header.failed() || headerLength < 6 || headerLength > bytes.size() - 8)
        return refused("its header is cut short");
    if (format > 2) return refused("its header gives the unknown format " + std::to_string(format));
    if (announced == 0) return refused("its header announces no tracks");
    if (division == 0) return refused("its header divides a beat into 0 ticks");

    double secondsPerTickAtStart = 0.0;
    const bool smpte = division & 0x8000;
    if (smpte) {  // SMPTE frames per second and ticks per frame: no tempo applies
        const int frames = 256 - static_cast<int>((division >> 8) & 0xFF);
        const int perFrame = static_cast<int>(division & 0xFF);
        double fps = 0;
        switch (frames) {
        case 24: fps = 24; break;
        case 25: fps = 25; break;
        case 29: fps = 30000.0 / 1001.0; break;  // "30 drop frame"
        case 30: fps = 30; break;
        default:
            return refused("its header counts SMPTE time at " + std::to_string(frames) +
                           " frames a second, a rate MIDI does not define");
        }
        if (perFrame == 0) return refused("its header divides a SMPTE frame into 0 ticks");
        secondsPerTickAtStart = 1.0 / (fps * perFrame);
    } else {
        secondsPerTickAtStart = kDefaultMicrosecondsPerQuarter / 1e6 / division;
    }
    const int ticksPerQuarter = smpte ? 0 : static_cast<int>(division);

    Scan scan = readTracks(bytes, 8 + std::size_t(headerLength), announced, smpte);
    if (scan.tracks.empty()) return refused("it holds no track");
    std::stable_sort(scan.tempos.begin(), scan.tempos.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });

    MidiFile file;
    file.format = static_cast<std::uint16_t>(format);
    file.division = static_cast<std::uint16_t>(division);
    file.tracks = static_cast<int>(scan.tracks.size());

    // The first gap in which nothing happens for longer than any song keeps silent ends
    // the song: what follows it is not believed.
    const Silence silence = firstSilence(scan, TempoMap(secondsPerTickAtStart, ticksPerQuarter, scan.tempos));
    if (silence.afterTick >= 0) {
        scan.rewrite = true;
        cutAfter(scan, silence.afterTick);
    }
    file.tempoMap = TempoMap(secondsPerTickAtStart, ticksPerQuarter, scan.tempos);
    for (const TrackChunk& track : scan.tracks) {
        file.lastTick = std::max(file.lastTick, track.read.lastTick());
        file.hasNotes = file.hasNotes || track.read.firstNote >= 0;
    }

    // Every damage in file order for the warnings; the first one met while playing for
    // the engine's message.
    double damageAt = 0.0;
    for (std::size_t i = 0; i < scan.tracks.size(); ++i) {
        const TrackRead& track = scan.tracks[i].read;
        if (!track.broken()) continue;
        const double seconds = file.tempoMap.secondsAt(track.lastTick());
        const std::string where = "rack " + std::to_string(i + 1) + " breaks off at " + oneDecimal(seconds) + " s";
        file.warnings.push_back("T" + where + " (" + track.brokenBy + "); the rest of the track was left out.");
        if (!file.damage.empty() && seconds >= damageAt) continue;
        damageAt = seconds;
        file.damage = "t" + where;
    }
    if (silence.afterTick >= 0) {
        const double seconds = file.tempoMap.secondsAt(silence.afterTick);
        const std::string what =
            "falls silent for " + silenceText(silence.seconds) + " after " + oneDecimal(seconds) + " s";
        file.warnings.push_back("The file " + what + ", longer than any song does; what follows was left out.");
        if (file.damage.empty() || seconds < damageAt) file.damage = "it " + what;
    }
    if (scan.tracks.size() < announced) {
        const std::string missing = std::to_string(announced - scan.tracks.size()) + " of its " +
                                    std::to_string(announced) + " tracks " +
                                    (announced - scan.tracks.size() == 1 ? "is" : "are") + " missing";
        file.warnings.push_back("The file is cut off or damaged: " + missing + ".");
        if (file.damage.empty()) file.damage = missing;
        scan.rewrite = true;
    }

    std::stable_sort(scan.texts.begin(), scan.texts.end(),
                     [](const TextEvent& a, const TextEvent& b) { return a.tick < b.tick; });
    for (std::size_t i = 0; i < scan.texts.size(); ++i) scan.texts[i].order = i;
    file.texts = std::move(scan.texts);

    if (scan.rewrite) {
        std::vector<TrackRead> kept;
        for (TrackChunk& track : scan.tracks) kept.push_back(std::move(track.read));
        file.smf = detail::rebuildSmf(bytes, file.format, file.division, kept);
    } else {
        file.smf = std::string(bytes);
    }
    return MidiRead{std::move(file), false, {}};
}

}  // namespace syllabeat::midi
