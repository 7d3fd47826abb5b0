// Karaoke MIDI: the syllables are text events (Soft Karaoke's .kar, "\" starting a
// paragraph, "/" a line, "@" header events such as @T title lines) or lyric events; their
// times come from the tempo map of all tracks together. The lyrics are taken from the one
// track that holds most of them, so that instrument names and notes in other tracks do not
// become syllables.
#include <algorithm>
#include <cmath>
#include <map>

#include "formats.h"
#include "midi/midi_file.h"
#include "syllable_builder.h"

namespace syllabeat::interchange::detail {

namespace {

using midi::TextEvent;

constexpr std::uint8_t kText = 0x01;
constexpr std::uint8_t kTrackName = 0x03;
constexpr std::uint8_t kLyric = 0x05;

bool isHeader(const TextEvent& e) { return e.type == kText && !e.bytes.empty() && e.bytes[0] == '@'; }

bool startsWithMark(const TextEvent& e) { return !e.bytes.empty() && (e.bytes[0] == '/' || e.bytes[0] == '\\'); }

// The track with most events of the type (the first such track on a tie); 0 when none.
int busiestTrack(const std::vector<TextEvent>& texts, std::uint8_t type, std::map<int, int>& counts) {
    for (const TextEvent& e : texts) {
        if (e.type == type && !isHeader(e)) {
            ++counts[e.track];
        }
    }
    int best = 0;
    int bestCount = 0;
    for (const auto& [track, count] : counts) {
        if (count > bestCount) {
            best = track;
            bestCount = count;
        }
    }
    return best;
}

std::string where(const TextEvent& e, double ms) {
    return "Track " + std::to_string(e.track) + " at " + describeTime(ms);
}

}  // namespace

Song importMidi(std::string_view bytes, const std::optional<std::string>& encoding, Warnings& warnings) {
    midi::MidiRead read = midi::readMidiFile(bytes);
    if (read.notMidi) {
        throw ImportFailure{"The file is not a MIDI file: it holds no MIDI header."};
    }
    if (!read.file) {
        throw ImportFailure{"The MIDI file cannot be read: " + read.refusal + "."};
    }
    midi::MidiFile& midi = *read.file;
    for (std::string& warning : midi.warnings) {
        warnings.add(std::move(warning));
    }

    const bool karaoke = std::any_of(midi.texts.begin(), midi.texts.end(), [](const TextEvent& e) {
        return e.type == kText && (isHeader(e) || startsWithMark(e));
    });
    std::map<int, int> textCounts;
    std::map<int, int> lyricCounts;
    const int textTrack = busiestTrack(midi.texts, kText, textCounts);
    const int lyricTrack = busiestTrack(midi.texts, kLyric, lyricCounts);
    // Soft Karaoke files sing from text events; others from lyric events where they have any.
    const bool useText = karaoke ? textTrack != 0 || lyricTrack == 0 : lyricTrack == 0;
    const std::uint8_t type = useText ? kText : kLyric;
    const int track = useText ? textTrack : lyricTrack;
    if (track == 0) {
        throw ImportFailure{"The MIDI file has no lyrics: it holds no text or lyric events with syllables."};
    }
    for (const auto& [other, count] : useText ? textCounts : lyricCounts) {
        if (other != track) {
            warnings.add("Track " + std::to_string(other) + " also has " + std::to_string(count) + " " +
                         (useText ? "text" : "lyric") + " events; they were left out, the syllables are track " +
                         std::to_string(track) + "'s.");
        }
    }

    // Old karaoke files are 8-bit, in the code page of the country they were made in; newer
    // ones may be UTF-8. Each event is read on its own: a character never spans two events.
    std::string all;
    for (const TextEvent& e : midi.texts) {
        all += e.bytes;
    }
    const bool eightBit = !isValidUtf8(all);
    const std::string codePage = eightBit && encoding ? *encoding : std::string();
    const TextDecoder decoder(!eightBit, codePage);
    if (eightBit) {
        warnings.add("The MIDI file's text is not UTF-8; it was read as " +
                     (codePage.empty() ? std::string("Windows-1252") : codePage) + ".");
    }

    Song song;
    song.eightBitText = eightBit;
    int titles = 0;
    std::string sequenceName;
    SyllableBuilder builder(warnings);
    for (const TextEvent& e : midi.texts) {
        const double ms = std::round(midi.tempoMap.secondsAt(e.tick) * 1000.0);
        if (isHeader(e)) {
            if (e.bytes.size() >= 2 && e.bytes[1] == 'T') {
                std::string text = decoder.text(std::string_view(e.bytes).substr(2), where(e, ms));
                std::string* field = titles == 0   ? &song.header.Songname
                                     : titles == 1 ? &song.header.Author
                                     : titles == 2 ? &song.header.CYear
                                                   : nullptr;
                if (field != nullptr) {
                    *field = std::string(trimSpaces(text));
                }
                ++titles;
            }
            continue;
        }
        if (e.type == kTrackName && e.track == 1 && sequenceName.empty()) {
            sequenceName = decoder.text(trimSpaces(e.bytes), where(e, ms));
            continue;
        }
        if (e.type != type || e.track != track) {
            continue;
        }
        std::string_view text = e.bytes;
        while (!text.empty() && (text[0] == '/' || text[0] == '\\')) {
            if (text[0] == '\\') {
                builder.paragraphBreak();
            } else {
                builder.lineBreak();
            }
            text.remove_prefix(1);
        }
        std::size_t start = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
                if (i > start) {
                    builder.add(decoder.text(text.substr(start, i - start), where(e, ms)), ms);
                }
                if (i < text.size()) {
                    builder.lineBreak();
                }
                start = i + 1;
            }
        }
    }
    if (builder.empty()) {
        throw ImportFailure{"The MIDI file has no lyrics: its text and lyric events hold no syllables."};
    }
    if (titles == 0) {
        song.header.Songname = sequenceName;
    }
    song.header.Tag = "MID";
    song.syllables = builder.finish();
    return song;
}

}  // namespace syllabeat::interchange::detail
