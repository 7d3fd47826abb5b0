// The importer and the player read a MIDI file through the same reader, so they agree on
// it: what one keeps the other keeps, what one refuses the other refuses, and both say the
// same damage.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <vector>

#include "fixture_bytes.h"
#include "interchange/interchange.h"
#include "media/engine_format.h"
#include "media/open_decoder.h"
#include "media/sound_font.h"

namespace syllabeat::midi {
namespace {

enum class Verdict { Sound, Damaged, Refused };

struct BothCase {
    const char* fixture;
    Verdict verdict;
    std::size_t syllables;  // imported
    // Both say it: the importer in its warning or refusal, the player in its message
    // ("... is damaged (<this>) ...").
    const char* damage;
    // More the importer says: why the track breaks off, or its own reason for refusing.
    const char* importWords;
};
void PrintTo(const BothCase& c, std::ostream* os) { *os << c.fixture; }

class BothUsers : public ::testing::TestWithParam<BothCase> {};

bool containsIgnoringCase(const std::string& text, const std::string& part) {
    return QString::fromStdString(text).contains(QString::fromStdString(part), Qt::CaseInsensitive);
}

TEST_P(BothUsers, ImportAndPlayGiveOneVerdict) {
    const BothCase& c = GetParam();
    const interchange::Result<interchange::Song> song =
        interchange::importText(testing::fixtureBytes(c.fixture), interchange::Format::Midi);
    const QString path = QString::fromStdString(testing::fixturePath(c.fixture));
    media::OpenedDecoder opened = media::openDecoder(path, media::defaultSoundFontCandidates());
    const QString damage = QString::fromUtf8(c.damage);

    if (c.verdict == Verdict::Refused) {
        ASSERT_FALSE(song.ok());
        EXPECT_TRUE(containsIgnoringCase(song.error(), *c.importWords ? c.importWords : c.damage)) << song.error();
        ASSERT_FALSE(opened.decoder);
        EXPECT_EQ(opened.error, QStringLiteral("%1 is damaged (%2) and cannot be played").arg(path, damage));
        return;
    }
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->syllables.size(), c.syllables);
    ASSERT_TRUE(opened.decoder) << opened.error.toStdString();
    if (c.verdict == Verdict::Sound) {
        EXPECT_TRUE(song->warnings.empty()) << ::testing::PrintToString(song->warnings);
        EXPECT_EQ(opened.note, QString());
    } else {
        ASSERT_EQ(song->warnings.size(), 1u);
        EXPECT_TRUE(containsIgnoringCase(song->warnings[0], c.damage)) << song->warnings[0];
        EXPECT_TRUE(containsIgnoringCase(song->warnings[0], c.importWords)) << song->warnings[0];
        EXPECT_TRUE(
            opened.note.startsWith(QStringLiteral("%1 is damaged (%2): it plays what can be read").arg(path, damage)))
            << opened.note.toStdString();
    }
    // Every one of these keeps all its notes: FluidSynth plays them for the whole length.
    EXPECT_NEAR(opened.decoder->durationSeconds(), 3.75, 1e-9);
    std::vector<float> buffer(4096 * media::kChannels);
    std::int64_t frames = 0;
    double energy = 0.0;
    for (int reads = 0; reads < 100; ++reads) {
        const media::ReadResult r = opened.decoder->read(buffer.data(), 4096);
        for (int i = 0; i < r.frames * media::kChannels; ++i)
            energy += double(buffer[std::size_t(i)]) * buffer[std::size_t(i)];
        frames += r.frames;
        if (r.status != media::ReadResult::Status::Ok) break;
    }
    EXPECT_NEAR(media::framesToSeconds(frames), 3.75, 0.002);
    EXPECT_GT(std::sqrt(energy / double(std::max<std::int64_t>(frames, 1) * media::kChannels)), 0.005)
        << "the notes were not played";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BothUsers,
    ::testing::Values(BothCase{"rmid_karaoke.kar", Verdict::Sound, 5, "", ""},
                      BothCase{"cut_5_bytes_short.kar", Verdict::Damaged, 4, "track 3 breaks off at 2.0 s",
                               "(the file is cut off inside it); the rest of the track was left out."},
                      BothCase{"running_status_after_meta.kar", Verdict::Sound, 5, "", ""},
                      BothCase{
                          "status_byte_f4.kar", Verdict::Damaged, 3, "track 3 breaks off at 1.5 s",
                          "(a status byte (0xF4) that a MIDI file cannot hold); the rest of the track was left out."},
                      BothCase{"smpte_23_fps.kar", Verdict::Refused, 0,
                               "its header counts SMPTE time at 23 frames a second, a rate MIDI does not define", ""},
                      BothCase{"data_byte_without_status.kar", Verdict::Refused, 0, "track 1 breaks off at 0.0 s",
                               "The MIDI file has no lyrics"}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.fixture;
        name = name.substr(0, name.find('.'));
        return name;
    });

}  // namespace
}  // namespace syllabeat::midi
