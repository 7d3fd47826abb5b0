// Damaged sampled files through the decoders on their own: frames that change their
// layout or rate mid-stream, timestamps that jump, headers with absurd values, cut files
// and float data that is no sound. Each plays what it holds or is refused, and says why.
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
    EXPECT_TRUE(opened.note.isEmpty()) << opened.note.toStdString();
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

TEST(DamagedWma, ATimestampThatJumpsDoesNotMakeItLonger) {
    // This byte is one packet's presentation time: it jumps from 2.8 s to 54 s and back.
    DamagedCopies copies;
    const QString path = copies.make("wmav1.wma", testing::changeByte(50049, 0x17, 0xe0));
    OpenedDecoder opened = openPath(path);
    ASSERT_TRUE(opened.decoder) << opened.error.toStdString();
    EXPECT_NEAR(opened.decoder->durationSeconds(), 3.0, 0.06);
    const Decoded decoded = decodeAll(*opened.decoder);
    EXPECT_EQ(decoded.status, ReadResult::Status::End) << decoded.error.toStdString();
    EXPECT_NEAR(framesToSeconds(decoded.frames()), 3.0, 0.06);
}

TEST(DamagedWav, BlocksThatHoldLessThanTheirPacketsClaimEndWithoutBlamingTheDisk) {
    // An ADPCM block size of 65535: the packets promise 3 s, the blocks decode to half.
    DamagedCopies copies;
    const QString path = copies.make("adpcm_ms.wav", testing::setLe(32, 0xFFFF, 2));
    OpenedDecoder opened = openPath(path);
    ASSERT_TRUE(opened.decoder) << opened.error.toStdString();
    const Decoded decoded = decodeAll(*opened.decoder);
    EXPECT_EQ(decoded.status, ReadResult::Status::End) << decoded.error.toStdString();
    EXPECT_GT(decoded.frames(), 0);
    // Once the end is decoded, the length is what was decoded.
    EXPECT_DOUBLE_EQ(opened.decoder->durationSeconds(), framesToSeconds(decoded.frames()));
}

// Files whose data stop before their header's count: what is there plays, and the note
// says how much of what the header declares.
struct CutCase {
    const char* file;
    double share;
    const char* note;  // after the path
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.file << " " << c.share; }

class CutShort : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutShort, PlaysWhatIsThereAndSaysHowMuch) {
    DamagedCopies copies;
    const QString path = copies.make(GetParam().file, testing::keepShare(GetParam().share));
    OpenedDecoder opened = openPath(path);
    ASSERT_TRUE(opened.decoder) << opened.error.toStdString();
    EXPECT_EQ(opened.note, QStringLiteral("%1 %2").arg(path, QString::fromUtf8(GetParam().note)));
    const Decoded decoded = decodeAll(*opened.decoder);
    EXPECT_EQ(decoded.status, ReadResult::Status::End) << decoded.error.toStdString();
    EXPECT_NEAR(framesToSeconds(decoded.frames()), 3.0 * GetParam().share, 0.03);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CutShort,
    ::testing::Values(CutCase{"pcm16.wav", 0.5, "is cut short: it plays 1.5 s of the 3.0 s its header declares"},
                      CutCase{"float32.wav", 0.05, "is cut short: it plays 0.1 s of the 3.0 s its header declares"},
                      CutCase{"adpcm_ima.wav", 0.5, "is cut short: it plays 1.5 s of the 3.0 s its header declares"},
                      CutCase{"pcm16.aif", 0.5, "is cut short: it plays 1.5 s of the 3.0 s its header declares"},
                      CutCase{"mono22k.aifc", 0.05, "is cut short: it plays 0.1 s of the 3.0 s its header declares"},
                      CutCase{"pcm16.au", 0.5, "is cut short: it plays 1.5 s of the 3.0 s its header declares"},
                      CutCase{"ulaw.au", 0.05, "is cut short: it plays 0.1 s of the 3.0 s its header declares"}),
    [](const auto& param) {
        return testing::caseName(param.param.file) + "_" + std::to_string(std::lround(param.param.share * 100));
    });

// Headers with values no recording has: refused, with what is wrong in the message.
struct HeaderCase {
    const char* name;
    const char* file;
    testing::Damage damage;
    const char* what;  // inside "is damaged (...)"
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class DamagedHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DamagedHeader, IsRefusedWithWhatIsWrong) {
    DamagedCopies copies;
    const QString path = copies.make(GetParam().file, GetParam().damage);
    const OpenedDecoder opened = openPath(path);
    EXPECT_FALSE(opened.decoder);
    EXPECT_EQ(opened.error,
              QStringLiteral("%1 is damaged (%2) and cannot be played").arg(path, QString::fromUtf8(GetParam().what)));
}

// WAV: rate at 24, channels at 22 (little-endian). AIFF: channels at 20, the rate an
// 80-bit float at 28. AU: rate at 16, channels at 20, data size at 8 (big-endian).
INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedHeader,
    ::testing::Values(
        HeaderCase{"wav_rate_1", "pcm16.wav", testing::setLe(24, 1, 4), "its header gives a sample rate of 1 Hz"},
        HeaderCase{"wav_rate_0", "pcm16.wav", testing::setLe(24, 0, 4), "its header cannot be read"},
        HeaderCase{"wav_rate_huge", "pcm16.wav", testing::setLe(24, 0x7FFFFFFF, 4),
                   "its header gives a sample rate of 2147483647 Hz"},
        HeaderCase{"wav_channels_0", "pcm16.wav", testing::setLe(22, 0, 2), "its header gives no channels"},
        HeaderCase{"wav_channels_huge", "pcm16.wav", testing::setLe(22, 0xFFFF, 2), "its header gives 65535 channels"},
        HeaderCase{"aiff_channels_huge", "pcm16.aif", testing::setBe(20, 0xFFFF, 2), "its header gives 65535 channels"},
        HeaderCase{"aiff_rate_huge", "pcm16.aif", testing::setBe(28, 0x7FFE, 2), "its header cannot be read"},
        HeaderCase{"au_rate_1", "pcm16.au", testing::setBe(16, 1, 4), "its header gives a sample rate of 1 Hz"},
        HeaderCase{"au_rate_huge", "pcm16.au", testing::setBe(16, 0xFFFFFFF0, 4), "its header cannot be read"},
        HeaderCase{"au_channels_64", "pcm16.au", testing::setBe(20, 64, 4), "its header gives 64 channels"},
        HeaderCase{"au_size_huge", "pcm16.au", testing::setBe(8, 0xFFFFFFF0, 4), "its header cannot be read"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DamagedFloatWav, SamplesThatAreNoSoundBecomeSilenceAndTheRestIsKept) {
    DamagedCopies copies;
    std::vector<int64_t> written;
    const QString path =
        copies.make("float32.wav", [&](QByteArray& bytes) { written = testing::writeNonFiniteSamples(bytes); });
    ASSERT_GT(written.size(), 20u);
    OpenedDecoder opened = openPath(path);
    ASSERT_TRUE(opened.decoder) << opened.error.toStdString();
    const Decoded damaged = decodeAll(*opened.decoder);
    const Decoded intact = decodeFixture("float32.wav");
    ASSERT_EQ(damaged.frames(), intact.frames());
    size_t next = 0;
    for (int64_t i = 0; i < damaged.frames(); ++i) {
        const bool wasDamaged = next < written.size() && written[next] == i;
        for (int c = 0; c < kChannels; ++c) {
            const float got = damaged.samples[static_cast<size_t>(i * kChannels + c)];
            ASSERT_TRUE(std::isfinite(got)) << "frame " << i;
            ASSERT_EQ(got, wasDamaged ? 0.0f : intact.samples[static_cast<size_t>(i * kChannels + c)]) << "frame " << i;
        }
        if (wasDamaged) ++next;
    }
    EXPECT_EQ(next, written.size());
}

}  // namespace
}  // namespace syllabeat::media
