// Damaged sampled files through the decoders on their own: frames that change their
// layout or rate mid-stream play, every one of them, at the engine's rate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "damaged_files.h"
#include "media/engine_format.h"
#include "media/open_decoder.h"
#include "media_fixtures.h"

namespace syllabeat::media {
namespace {

using testing::DamagedCopies;

struct Decoded {
    std::vector<float> samples;  // interleaved
    ReadResult::Status status = ReadResult::Status::Ok;
    QString error;
    int64_t frames() const { return static_cast<int64_t>(samples.size() / kChannels); }
};

Decoded decodeAll(Decoder& decoder) {
    Decoded out;
    std::vector<float> buffer(4096 * kChannels);
    for (int reads = 0; reads < 100000; ++reads) {  // a 40-minute file at most
        const ReadResult r = decoder.read(buffer.data(), 4096);
        out.samples.insert(out.samples.end(), buffer.begin(), buffer.begin() + r.frames * kChannels);
        if (r.status != ReadResult::Status::Ok) {
            out.status = r.status;
            out.error = r.error;
            break;
        }
    }
    return out;
}

OpenedDecoder openPath(const QString& path) { return openDecoder(path, {}); }

Decoded decodeFixture(const char* file) {
    OpenedDecoder opened = openPath(testing::fixturePath(file));
    if (!opened.decoder) return {};
    return decodeAll(*opened.decoder);
}

TEST(DamagedMp3, AMonoFrameInAStereoStreamPlaysOnBothChannels) {
    DamagedCopies copies;
    const QString path = copies.make("vbr.mp3", testing::changeByte(testing::kVbrModeByte, 0x64, 0xe4));
    OpenedDecoder opened = openPath(path);
    ASSERT_TRUE(opened.decoder) << opened.error.toStdString();
    const Decoded damaged = decodeAll(*opened.decoder);
    ASSERT_EQ(damaged.status, ReadResult::Status::End) << damaged.error.toStdString();
    // The mono frame has as many samples as the stereo one it replaces: nothing is lost.
    const Decoded intact = decodeFixture("vbr.mp3");
    EXPECT_EQ(damaged.frames(), intact.frames());
    EXPECT_DOUBLE_EQ(opened.decoder->durationSeconds(), framesToSeconds(damaged.frames()));
    // Somewhere the stereo signal became one channel on both sides.
    int64_t sameOnBothSides = 0;
    for (int64_t i = 0; i < damaged.frames(); ++i) {
        const float left = damaged.samples[static_cast<size_t>(i) * 2];
        const float right = damaged.samples[static_cast<size_t>(i) * 2 + 1];
        if (std::fabs(left) > 1e-3f && left == right) ++sameOnBothSides;
    }
    EXPECT_GT(sameOnBothSides, 500) << "no frame was played as mono";
}

TEST(DamagedMp3, AFrameAtAnotherRateIsResampledAndCountedAtTheEngineRate) {
    DamagedCopies copies;
    const QString path = copies.make("cbr.mp3", testing::oneFrameAt48kHz);
    OpenedDecoder opened = openPath(path);
    ASSERT_TRUE(opened.decoder) << opened.error.toStdString();
    const Decoded damaged = decodeAll(*opened.decoder);
    ASSERT_EQ(damaged.status, ReadResult::Status::End) << damaged.error.toStdString();
    // 1152 samples at 48 kHz last 1058.4 frames at 44.1 kHz, not 1152.
    const Decoded intact = decodeFixture("cbr.mp3");
    const double expected = static_cast<double>(intact.frames()) - 1152.0 + 1152.0 * kSampleRate / 48000.0;
    EXPECT_NEAR(static_cast<double>(damaged.frames()), expected, 2.0);
    EXPECT_DOUBLE_EQ(opened.decoder->durationSeconds(), framesToSeconds(damaged.frames()));
}

}  // namespace
}  // namespace syllabeat::media
