// Damaged files through the real engine on the null output, each derived from a committed
// fixture at test time: set file, play to the end at high speed, and it plays what it can
// or says why it cannot; none crashes, hangs, or claims a length its audio does not have.
// ./test.sh also runs this table under AddressSanitizer and UndefinedBehaviorSanitizer.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "damaged_files.h"
#include "engine_harness.h"
#include "media/engine_format.h"
#include "media/null_output.h"
#include "media_fixtures.h"

namespace syllabeat::media {
namespace {

using testing::Damage;

// What a damaged file does at set file.
enum class Expect { Plays, Note, Refused };

struct EngineCase {
    std::string name;
    const char* file;
    Damage damage;
    Expect outcome;
    // Plays: unused. Note: the note after the path. Refused: what is wrong, inside
    // "is damaged (...)". Empty: any note or reason of that kind.
    std::string text;
    double intactSeconds = 3.0;  // the fixture's length: nothing damaged plays longer
};
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }

double fixtureLength(const char* file) {
    for (const auto& c : testing::formatCases())
        if (std::string(c.file) == file) return c.lengthSeconds;
    return 3.0;
}

std::vector<EngineCase> cases() {
    using testing::changeByte;
    using testing::keepBytes;
    using testing::replaceInChunk;
    using testing::setBe;
    using testing::setLe;
    std::vector<EngineCase> all = {
        {"mp3_frame_turns_mono", "vbr.mp3", changeByte(testing::kVbrModeByte, 0x64, 0xe4), Expect::Plays, ""},
        {"mp3_frame_at_48kHz", "cbr.mp3", testing::oneFrameAt48kHz, Expect::Plays, ""},
        {"wma_timestamp_jumps", "wmav1.wma", changeByte(50049, 0x17, 0xe0), Expect::Plays, ""},
        {"adpcm_blocks_too_large", "adpcm_ms.wav", setLe(32, 0xFFFF, 2), Expect::Plays, ""},
        {"float_not_numbers", "float32.wav", [](QByteArray& b) { testing::writeNonFiniteSamples(b); }, Expect::Plays,
         ""},
        {"wav_header_only", "pcm16.wav", keepBytes(44), Expect::Refused, "it is cut short before its sound begins"},
        {"aiff_header_only", "pcm16.aif", keepBytes(54), Expect::Refused, "it is cut short before its sound begins"},
        {"au_header_only", "pcm16.au", keepBytes(44), Expect::Refused, "it is cut short before its sound begins"},
        {"midi_header_only", "type1.mid", keepBytes(14), Expect::Refused, "it holds no track"},
        {"wav_rate_huge", "pcm16.wav", setLe(24, 0x7FFFFFFF, 4), Expect::Refused,
         "its header gives a sample rate of 2147483647 Hz"},
        {"wav_rate_1", "pcm16.wav", setLe(24, 1, 4), Expect::Refused, "its header gives a sample rate of 1 Hz"},
        {"wav_channels_huge", "pcm16.wav", setLe(22, 0xFFFF, 2), Expect::Refused, "its header gives 65535 channels"},
        {"wav_data_size_huge", "pcm16.wav", setLe(40, 0xFFFFFFF0, 4), Expect::Note,
         "is cut short: it plays 3.0 s of the 24347.9 s its header declares"},
        {"aiff_rate_huge", "pcm16.aif", setBe(28, 0x7FFE, 2), Expect::Refused, "its header cannot be read"},
        {"aiff_channels_huge", "pcm16.aif", setBe(20, 0xFFFF, 2), Expect::Refused, "its header gives 65535 channels"},
        {"aiff_frames_huge", "pcm16.aif", setBe(22, 0xFFFFFFF0, 4), Expect::Refused, "its header cannot be read"},
        {"au_rate_huge", "pcm16.au", setBe(16, 0xFFFFFFF0, 4), Expect::Refused, "its header cannot be read"},
        {"au_channels_huge", "pcm16.au", setBe(20, 0xFFFFFFF0, 4), Expect::Refused, "its header cannot be read"},
        {"au_data_size_huge", "pcm16.au", setBe(8, 0xFFFFFFF0, 4), Expect::Refused, "its header cannot be read"},
        {"midi_delta_huge", "type1.mid", replaceInChunk(152, 1, QByteArray("\x8f\xff\xff\x7f"), 18), Expect::Note,
         "is damaged (it falls silent for 7.8 hours after 1.8 s): it plays what can be read, 1.8 s in all"},
        {"midi_track_length_huge", "karaoke.kar", setBe(18, 0x7FFFFFFF, 4), Expect::Plays, ""},
        {"midi_track_length_short", "type1.mid", setBe(18, 100, 4), Expect::Note,
         "is damaged (track 1 breaks off at 1.0 s): it plays what can be read, 1.0 s in all"},
        {"midi_division_0", "type1.mid", setBe(12, 0, 2), Expect::Refused, "its header divides a beat into 0 ticks"},
    };
    for (EngineCase& c : all) c.intactSeconds = fixtureLength(c.file);

    // Every format's fixture cut at 5 %, 50 % and 95 %: the outcome for each share.
    struct Cuts {
        const char* file;
        Expect at5, at50, at95;
    };
    const Expect plays = Expect::Plays;
    const Expect note = Expect::Note;
    const Expect refused = Expect::Refused;
    const Cuts cuts[] = {
        // MP3 and WMA headers count no samples: a cut one just ends sooner.
        {"cbr.mp3", plays, plays, plays},   {"vbr.mp3", plays, plays, plays},
        {"wmav1.wma", plays, plays, plays}, {"wmav2.wma", plays, plays, plays},
        {"pcm16.wav", note, note, note},    {"float32.wav", note, note, note},
        {"adpcm_ms.wav", note, note, note}, {"adpcm_ima.wav", note, note, note},
        {"pcm16.aif", note, note, note},    {"mono22k.aifc", note, note, note},
        {"pcm16.au", note, note, note},     {"ulaw.au", note, note, note},
        {"alaw.au", note, note, note},      {"type0.mid", refused, note, note},
        {"type1.mid", refused, note, note}, {"karaoke.kar", refused, refused, note},
    };
    for (const Cuts& c : cuts) {
        const std::pair<int, Expect> shares[] = {{5, c.at5}, {50, c.at50}, {95, c.at95}};
        for (const auto& [percent, outcome] : shares)
            all.push_back({testing::caseName(c.file) + "_cut_at_" + std::to_string(percent), c.file,
                           testing::keepShare(percent / 100.0), outcome, "", fixtureLength(c.file)});
    }
    return all;
}

class DamagedFile : public ::testing::TestWithParam<EngineCase> {};

TEST_P(DamagedFile, PlaysWhatItCanOrSaysWhyNot) {
    const EngineCase& c = GetParam();
    testing::DamagedCopies copies;
    const QString path = copies.make(c.file, c.damage);
    const QString text = QString::fromStdString(c.text);
    // Everything the output consumed, to look at after the engine is gone: 30 s at most.
    NullOutputCapture capture(int64_t{30} * kSampleRate);
    {
        AudioEngine engine(OutputKind::Null, {}, nullptr, [&] { return std::make_unique<NullOutput>(&capture); });
        QSignalSpy messages(&engine, &MediaPlayer::message);
        const Outcome opened = engine.setFile(path);

        if (c.outcome == Expect::Refused) {
            ASSERT_FALSE(opened.ok()) << "it was not refused";
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.at(0).at(0).toString(), opened.error);
            if (!text.isEmpty())
                EXPECT_EQ(opened.error, QStringLiteral("%1 is damaged (%2) and cannot be played").arg(path, text));
            else
                EXPECT_TRUE(opened.error.startsWith(path + QStringLiteral(" is damaged (")) &&
                            opened.error.endsWith(QStringLiteral(") and cannot be played")))
                    << opened.error.toStdString();
            EXPECT_EQ(engine.duration(), 0.0);
            EXPECT_FALSE(engine.play().ok());
            return;
        }

        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        if (c.outcome == Expect::Note) {
            ASSERT_EQ(messages.count(), 1) << "no note at set file";
            const QString said = messages.at(0).at(0).toString();
            if (!text.isEmpty())
                EXPECT_EQ(said, QStringLiteral("%1 %2").arg(path, text));
            else
                EXPECT_TRUE(said.startsWith(path + QStringLiteral(" is cut short: it plays ")) ||
                            said.startsWith(path + QStringLiteral(" is damaged (")))
                    << said.toStdString();
        } else {
            EXPECT_EQ(messages.count(), 0) << messages.at(0).at(0).toString().toStdString();
        }
        const int saidAtSetFile = static_cast<int>(messages.count());
        // The length is believable from the start: never longer than the intact file.
        EXPECT_GT(engine.duration(), 0.0);
        EXPECT_LE(engine.duration(), c.intactSeconds + 0.1);

        engine.setRate(AudioEngine::kMaxRate);
        ASSERT_TRUE(engine.play().ok());
        const bool ended = testing::waitUntil([&] { return engine.playState() == kStopped; }, 10000);
        ASSERT_TRUE(ended) << "hung at " << engine.position() << " s of " << engine.duration();
        // It played to its end, not into a failure; the end is where its audio ends.
        EXPECT_EQ(messages.count(), saidAtSetFile) << messages.last().at(0).toString().toStdString();
        EXPECT_NEAR(engine.position(), engine.duration(), 0.02);
        EXPECT_LE(engine.duration(), c.intactSeconds + 0.1);
    }
    // No NaN, infinity or absurd value reached the device.
    const int64_t frames = capture.frames.load(std::memory_order_acquire);
    ASSERT_GT(frames, 0);
    for (int64_t i = 0; i < frames * kChannels; ++i) {
        const float sample = capture.samples[static_cast<size_t>(i)];
        ASSERT_TRUE(std::isfinite(sample) && std::fabs(sample) <= 32.0f) << "sample " << i << " is " << sample;
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedFile, ::testing::ValuesIn(cases()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace syllabeat::media
