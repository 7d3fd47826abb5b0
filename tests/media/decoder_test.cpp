// The decoders on their own: every format opens with the length it was made with, and a
// seek lands on exactly the sample that decoding from the start reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "media/engine_format.h"
#include "media/open_decoder.h"
#include "media/sound_font.h"
#include "media_fixtures.h"

namespace syllabeat::media {
namespace {

using testing::FormatCase;

std::vector<float> readFrames(Decoder& decoder, int64_t frames) {
    std::vector<float> out(static_cast<size_t>(frames) * kChannels);
    int64_t got = 0;
    while (got < frames) {
        const ReadResult r =
            decoder.read(out.data() + got * kChannels, static_cast<int>(std::min<int64_t>(4096, frames - got)));
        got += r.frames;
        if (r.status != ReadResult::Status::Ok) break;
    }
    out.resize(static_cast<size_t>(got) * kChannels);
    return out;
}

int64_t decodeToEnd(Decoder& decoder) {
    std::vector<float> buffer(4096 * kChannels);
    int64_t total = 0;
    for (;;) {
        const ReadResult r = decoder.read(buffer.data(), 4096);
        total += r.frames;
        if (r.status != ReadResult::Status::Ok) {
            EXPECT_NE(r.status, ReadResult::Status::Failed) << r.error.toStdString();
            return total;
        }
    }
}

class DecoderFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    std::unique_ptr<Decoder> open() {
        OpenedDecoder opened = openDecoder(testing::fixturePath(GetParam().file), defaultSoundFontCandidates());
        EXPECT_TRUE(opened.decoder) << opened.error.toStdString();
        return std::move(opened.decoder);
    }
};

TEST_P(DecoderFormat, OpensWithItsLengthAndDecodesItAll) {
    auto decoder = open();
    ASSERT_TRUE(decoder);
    EXPECT_NEAR(decoder->durationSeconds(), GetParam().lengthSeconds, 0.06);
    const int64_t decoded = decodeToEnd(*decoder);
    EXPECT_NEAR(framesToSeconds(decoded), GetParam().lengthSeconds, 0.06);
    // After the end the length is the decoded one, to the frame.
    EXPECT_NEAR(decoder->durationSeconds(), framesToSeconds(decoded), 1.0 / kSampleRate);
}

// Sampled formats only: a synthesiser's voices depend on what sounded before the seek.
class DecoderSeek : public DecoderFormat {};

TEST_P(DecoderSeek, LandsOnTheSampleThatLinearDecodingReaches) {
    auto linear = open();
    auto seeking = open();
    ASSERT_TRUE(linear && seeking);
    const std::vector<float> reference = readFrames(*linear, kSampleRate * 3);
    for (const double target : {1.7, 0.25, 2.5, 0.0, 1.0}) {
        ASSERT_TRUE(seeking->seek(target));
        const int64_t at = std::llround(target * kSampleRate);
        const int64_t frames = std::min<int64_t>(2048, static_cast<int64_t>(reference.size() / kChannels) - at);
        ASSERT_GT(frames, 0);
        const std::vector<float> got = readFrames(*seeking, frames);
        ASSERT_EQ(got.size(), static_cast<size_t>(frames) * kChannels) << "at " << target;
        // The difference to the reference at the asked place and one frame to either side:
        // a seek that is off by a sample matches a neighbour better than its own place.
        auto largestDifference = [&](int64_t shift) {
            double worst = 0.0;
            for (int64_t i = 0; i + 1 < frames; ++i) {
                const int64_t ref = at + i + shift;
                if (ref < 0 || ref >= static_cast<int64_t>(reference.size() / kChannels)) continue;
                for (int c = 0; c < kChannels; ++c)
                    worst = std::max(
                        worst, static_cast<double>(std::fabs(got[static_cast<size_t>(i * kChannels + c)] -
                                                             reference[static_cast<size_t>(ref * kChannels + c)])));
            }
            return worst;
        };
        const double exact = largestDifference(0);
        EXPECT_LT(exact, 1e-3) << "seek to " << target;
        EXPECT_GT(std::min(largestDifference(-1), largestDifference(1)), 4 * exact + 1e-4)
            << "seek to " << target << ": the material cannot tell neighbouring samples apart";
    }
}

TEST(DecoderLength, ALongWmaIsMeasuredByItsTimestampsNotItsRoundedDurations) {
    OpenedDecoder opened = openDecoder(testing::fixturePath("forty_seconds.wma"), {});
    ASSERT_TRUE(opened.decoder) << opened.error.toStdString();
    const double measured = opened.decoder->durationSeconds();
    EXPECT_NEAR(measured, 40.0, 0.06);
    // What is decoded after a seek near the end agrees with the length measured at open.
    ASSERT_TRUE(opened.decoder->seek(39.5));
    EXPECT_NEAR(39.5 + framesToSeconds(decodeToEnd(*opened.decoder)), measured, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecoderFormat, ::testing::ValuesIn(testing::formatCases()),
                         [](const auto& param) { return testing::caseName(param.param.file); });
INSTANTIATE_TEST_SUITE_P(Formats, DecoderSeek, ::testing::ValuesIn(testing::sampledCases()),
                         [](const auto& param) { return testing::caseName(param.param.file); });

}  // namespace
}  // namespace syllabeat::media

namespace syllabeat::media {
namespace {

// Every fixture is made from the same master; decoded, each must start where the master
// starts (the MP3 start offset and the codecs' delays taken off), whatever its format.
class DecoderAlignment : public ::testing::TestWithParam<testing::FormatCase> {};

TEST_P(DecoderAlignment, StartsWhereTheMasterStarts) {
    auto open = [](const char* file) {
        return std::move(openDecoder(testing::fixturePath(file), defaultSoundFontCandidates()).decoder);
    };
    auto master = open("pcm16.wav");
    auto decoder = open(GetParam().file);
    ASSERT_TRUE(master && decoder);
    const std::vector<float> a = readFrames(*master, kSampleRate * 2);
    const std::vector<float> b = readFrames(*decoder, kSampleRate * 2);
    const auto mono = [](const std::vector<float>& v, int64_t i) {
        return v[static_cast<size_t>(i) * 2] + v[static_cast<size_t>(i) * 2 + 1];
    };
    int bestLag = 0;
    double best = -1e300;
    for (int lag = -1500; lag <= 1500; ++lag) {
        double sum = 0.0;
        for (int64_t i = 22050; i < 66150; i += 3) sum += mono(a, i) * mono(b, i + lag);
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    // Resampled 8 kHz and 22 kHz files may lean one sample either way.
    EXPECT_LE(std::abs(bestLag), 1) << GetParam().file << " is shifted by " << bestLag << " frames";
}

std::vector<testing::FormatCase> alignedCases() {
    std::vector<testing::FormatCase> cases;
    // WMA is left out: FFmpeg's WMA encoder, which made the fixtures, drops its first 1165
    // samples and ASF has no field that says so; its timestamps are checked by the seek test.
    for (const auto& c : testing::sampledCases())
        if (std::string_view(c.file).find(".wma") == std::string_view::npos) cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, DecoderAlignment, ::testing::ValuesIn(alignedCases()),
                         [](const auto& param) { return testing::caseName(param.param.file); });

}  // namespace
}  // namespace syllabeat::media
