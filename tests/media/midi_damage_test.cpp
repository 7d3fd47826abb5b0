// Damaged MIDI files through the tempo map: a track ends at its first unreadable event, a
// delta time that is garbage does not add hours of silence, a header that makes no sense
// is refused. What is left plays through the synthesiser as the map times it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "damaged_files.h"
#include "media/engine_format.h"
#include "media/midi_file.h"
#include "media/open_decoder.h"
#include "media/sound_font.h"

namespace syllabeat::media {
namespace {

struct MidiCase {
    const char* name;
    const char* file;
    testing::Damage damage;
    std::optional<double> lengthSeconds;  // nullopt: refused
    const char* damageText;               // "" for none
};
void PrintTo(const MidiCase& c, std::ostream* os) { *os << c.name; }

class DamagedMidi : public ::testing::TestWithParam<MidiCase> {};

TEST_P(DamagedMidi, KeepsWhatComesBeforeTheDamageAndSaysWhatIsWrong) {
    QByteArray bytes = testing::fixtureBytes(GetParam().file);
    if (GetParam().damage) GetParam().damage(bytes);
    const ParsedMidi parsed = MidiTempoMap::parse(bytes);
    EXPECT_EQ(parsed.damage, QString::fromUtf8(GetParam().damageText));
    ASSERT_EQ(parsed.map.has_value(), GetParam().lengthSeconds.has_value());
    if (!parsed.map) return;
    EXPECT_NEAR(parsed.map->lengthSeconds(), *GetParam().lengthSeconds, 0.002);
    // What the synthesiser is given is a sound file with the same length.
    const ParsedMidi again = MidiTempoMap::parse(parsed.map->smf());
    ASSERT_TRUE(again.map);
    EXPECT_EQ(again.damage, QString());
    EXPECT_DOUBLE_EQ(again.map->lengthSeconds(), parsed.map->lengthSeconds());
}

// type1.mid: one track, its length at byte 18; at 152 the one-byte delta before the note
// at 1.8 s (a four-byte delta there, 0x1FFFFFF ticks, is 7.8 hours). karaoke.kar: three tracks, the first (tempo) one's
// length at byte 18.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedMidi,
    ::testing::Values(
        MidiCase{"intact_type0", "type0.mid", {}, 2.333, ""}, MidiCase{"intact_type1", "type1.mid", {}, 6.422, ""},
        MidiCase{"intact_karaoke", "karaoke.kar", {}, 2.4, ""},
        MidiCase{"header_only", "type1.mid", testing::keepBytes(14), std::nullopt, "it holds no track"},
        MidiCase{"header_cut", "type1.mid", testing::keepBytes(10), std::nullopt, "its header is cut short"},
        MidiCase{"division_0", "type1.mid", testing::setBe(12, 0, 2), std::nullopt,
                 "its header divides a beat into 0 ticks"},
        MidiCase{"cut_half", "type1.mid", testing::keepShare(0.5), 1.4, "track 1 breaks off at 1.4 s"},
        MidiCase{"cut_95", "type0.mid", testing::keepShare(0.95), 2.0, "track 1 breaks off at 2.0 s"},
        MidiCase{"cut_before_notes", "karaoke.kar", testing::keepShare(0.5), std::nullopt,
                 "track 2 breaks off at 0.9 s"},
        MidiCase{"huge_delta", "type1.mid", testing::replaceInChunk(152, 1, QByteArray("\x8f\xff\xff\x7f"), 18), 1.8,
                 "it falls silent for 7.8 hours after 1.8 s"},
        MidiCase{"huge_delta_first", "type1.mid", testing::replaceInChunk(71, 1, QByteArray("\x8f\xff\xff\x7f"), 18),
                 std::nullopt, "it falls silent for 7.8 hours after 0.0 s"},
        MidiCase{"no_event_byte", "type1.mid", testing::setBe(152 + 1, 0xF4, 1), 1.8, "track 1 breaks off at 1.8 s"},
        MidiCase{"track_length_huge", "karaoke.kar", testing::setBe(18, 0x7FFFFFFF, 4), 2.4, ""},
        MidiCase{"track_length_over", "karaoke.kar", testing::setBe(18, 11 + 40, 4), 2.4, ""},
        MidiCase{"track_length_short", "type1.mid", testing::setBe(18, 100, 4), 1.0, "track 1 breaks off at 1.0 s"},
        MidiCase{"tracks_missing", "type1.mid", testing::setBe(10, 3, 2), 6.422, "2 of its 3 tracks are missing"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DamagedMidiPlayback, TheSynthesiserPlaysWhatComesBeforeTheDamage) {
    testing::DamagedCopies copies;
    const QString path = copies.make("type1.mid", testing::keepShare(0.5));
    OpenedDecoder opened = openDecoder(path, defaultSoundFontCandidates());
    ASSERT_TRUE(opened.decoder) << opened.error.toStdString();
    EXPECT_EQ(opened.note, QStringLiteral("%1 is damaged (track 1 breaks off at 1.4 s): it plays what can be read, "
                                          "1.4 s in all")
                               .arg(path));
    std::vector<float> buffer(4096 * kChannels);
    int64_t frames = 0;
    double energy = 0.0;
    for (int reads = 0; reads < 1000; ++reads) {
        const ReadResult r = opened.decoder->read(buffer.data(), 4096);
        for (int i = 0; i < r.frames * kChannels; ++i)
            energy += static_cast<double>(buffer[static_cast<size_t>(i)]) * buffer[static_cast<size_t>(i)];
        frames += r.frames;
        if (r.status != ReadResult::Status::Ok) {
            EXPECT_EQ(r.status, ReadResult::Status::End) << r.error.toStdString();
            break;
        }
    }
    EXPECT_NEAR(framesToSeconds(frames), 1.4, 0.002);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(std::max<int64_t>(frames, 1) * kChannels)), 0.005)
        << "the notes before the damage were not played";
}

}  // namespace
}  // namespace syllabeat::media
