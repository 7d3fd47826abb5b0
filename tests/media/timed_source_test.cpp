// The decode thread's source: SoundTouch stays out of the way at normal speed and key, and
// with a key change each chunk still says which source time it holds, also for a decoder
// that plays at the speed itself (the synthesizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

#include "media/engine_format.h"
#include "media/timed_source.h"

namespace syllabeat::media {
namespace {

constexpr double kLengthSeconds = 10.0;
constexpr double kStartSeconds = 2.0;

// A 440 Hz tone of ten seconds. As a synthesizer it plays at the speed it is set to: each
// frame it writes moves on by `rate` frames of source time.
class ToneDecoder final : public Decoder {
public:
    explicit ToneDecoder(bool synthesizer) : m_synthesizer(synthesizer) {}
    double durationSeconds() const override { return kLengthSeconds; }
    ReadResult read(float* out, int frames) override {
        ReadResult result;
        for (; result.frames < frames && m_seconds < kLengthSeconds; ++result.frames) {
            const auto v = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440.0 * m_seconds));
            out[result.frames * kChannels] = v;
            out[result.frames * kChannels + 1] = v;
            m_seconds += m_rate / kSampleRate;
        }
        if (m_seconds >= kLengthSeconds) result.status = ReadResult::Status::End;
        return result;
    }
    bool seek(double seconds) override {
        m_seconds = seconds;
        return true;
    }
    bool appliesRateItself() const override { return m_synthesizer; }
    void setRate(double rate) override { m_rate = rate; }

private:
    bool m_synthesizer;
    double m_rate = 1.0;
    double m_seconds = 0.0;
};

struct Setting {
    const char* name;
    bool synthesizer;
    double rate;
    int semitones;
    bool stretched;  // SoundTouch is in the path
};

void PrintTo(const Setting& setting, std::ostream* os) { *os << setting.name; }

class TimedSourceSetting : public ::testing::TestWithParam<Setting> {};

TEST_P(TimedSourceSetting, ChunksHoldTheSourceTimeTheySay) {
    const Setting& s = GetParam();
    TimedSource source;
    source.setDecoder(std::make_unique<ToneDecoder>(s.synthesizer));
    ASSERT_TRUE(source.restart(kStartSeconds, s.rate, s.semitones));
    // What the decoder itself gives from the start, to tell SoundTouch's output from it.
    ToneDecoder direct(s.synthesizer);
    direct.setRate(s.rate);
    ASSERT_TRUE(direct.seek(kStartSeconds));
    std::vector<float> plain(Chunk::kFrames * kChannels);
    ASSERT_EQ(direct.read(plain.data(), Chunk::kFrames).frames, Chunk::kFrames);

    auto chunk = std::make_unique<Chunk>();
    QString error;
    int64_t handed = 0;
    bool first = true;
    // About a second of output: the stretcher's delay is long behind by then.
    while (handed < kSampleRate) {
        ASSERT_EQ(source.fill(*chunk, &error), TimedSource::Fill::Ok) << error.toStdString();
        EXPECT_DOUBLE_EQ(chunk->sourcePerFrame, s.rate / kSampleRate);
        if (first) {
            const bool same = std::equal(plain.begin(), plain.end(), chunk->samples.begin());
            EXPECT_EQ(same, !s.stretched) << (s.stretched ? "SoundTouch was left out" : "SoundTouch was in the way");
            if (!s.stretched) {
                EXPECT_DOUBLE_EQ(chunk->sourceStart, kStartSeconds);
            }
            first = false;
        }
        // Each chunk starts where the output so far has carried the source, give or take
        // the stretcher's few milliseconds of shift.
        const double expected = kStartSeconds + handed * s.rate / kSampleRate;
        EXPECT_NEAR(chunk->sourceStart, expected, s.stretched ? 0.015 : 1e-9) << "after " << handed << " frames";
        handed += chunk->frames;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, TimedSourceSetting,
                         ::testing::Values(Setting{"normal", false, 1.0, 0, false},
                                           Setting{"key_up_2", false, 1.0, 2, true},
                                           Setting{"speed_1_5_key_down_3", false, 1.5, -3, true},
                                           Setting{"speed_0_5", false, 0.5, 0, true},
                                           Setting{"synthesizer_speed_1_5", true, 1.5, 0, false},
                                           Setting{"synthesizer_speed_1_5_key_down_3", true, 1.5, -3, true},
                                           Setting{"synthesizer_key_up_6", true, 1.0, 6, true}),
                         [](const auto& setting) { return std::string(setting.param.name); });

}  // namespace
}  // namespace syllabeat::media
