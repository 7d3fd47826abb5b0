// A song decoded to mono for analysis and reduced to its envelope: the loud and quiet
// stretches of a generated WAV show where they are, the stretches decoded side by side
// join up exactly, and a stop ends the decoding at the next block.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>

#include "generated_wav.h"
#include "media/envelope.h"
#include "media/mono_decode.h"
#include "media_fixtures.h"

namespace syllabeat::media {
namespace {

using testing::Stretch;

// Silence, a loud tone, a quiet one, a constant level (left 0.6, right 0.2: 0.4 in mono),
// silence.
const std::vector<Stretch> kLoudAndQuiet = {
    {1.0, 0.0, 0.0, 0}, {1.0, 0.8, 0.8, 440}, {1.0, 0.05, 0.05, 440}, {1.0, 0.6, 0.2, 0}, {2.0, 0.0, 0.0, 0},
};

class MonoDecode : public ::testing::Test {
protected:
    QString wav(const std::vector<Stretch>& stretches, const char* name = "song.wav") {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(testing::writeWav(path, stretches));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(MonoDecode, EnvelopeShowsTheLoudAndQuietStretches) {
    const QString path = wav(kLoudAndQuiet);
    for (const int rate : {22050, 44100, 8000}) {
        SCOPED_TRACE(rate);
        MonoDecodeOptions options;
        options.rate = rate;
        const MonoAudio audio = decodeMono(path, options);
        ASSERT_TRUE(audio.ok()) << audio.error.toStdString();
        EXPECT_EQ(audio.rate, rate);
        EXPECT_NEAR(audio.seconds(), 6.0, 0.01);
        const Envelope envelope = computeEnvelope(audio);
        EXPECT_NEAR(envelope.seconds(), 6.0, 0.01);
        const struct {
            double from, to;
            float low, high;
        } cases[] = {
            {0.1, 0.9, 0.0f, 0.0f},      // silence
            {1.1, 1.9, -0.8f, 0.8f},     // the loud tone
            {2.1, 2.9, -0.05f, 0.05f},   // the quiet one
            {3.1, 3.9, 0.0f, 0.4f},      // the mean of the two channels
            {4.1, 5.9, 0.0f, 0.0f},      // silence to the end
            {6.5, 7.0, 0.0f, 0.0f},      // after the end
            {1.5, 1.5005, -0.8f, 0.8f},  // inside one bucket: at most the tone's peak
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.from);
            const auto [low, high] = envelope.range(c.from, c.to);
            EXPECT_NEAR(low, c.low, 0.01);
            if (c.to - c.from < 0.005) {
                EXPECT_LE(high, c.high + 0.01);
            } else {
                EXPECT_NEAR(high, c.high, 0.01);
            }
        }
    }
}

TEST_F(MonoDecode, StretchesDecodedSideBySideJoinExactly) {
    // A tone that grows louder over 50 s: any stretch out of place shows as a jump.
    std::vector<Stretch> growing;
    for (int s = 0; s < 50; ++s) growing.push_back({1.0, s / 50.0, s / 50.0, 1000});
    const QString path = wav(growing);
    MonoDecodeOptions one;
    one.slices = 1;
    const MonoAudio whole = decodeMono(path, one);
    ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
    for (const int slices : {2, 3}) {
        SCOPED_TRACE(slices);
        MonoDecodeOptions options;
        options.slices = slices;
        const MonoAudio sliced = decodeMono(path, options);
        ASSERT_TRUE(sliced.ok()) << sliced.error.toStdString();
        ASSERT_EQ(sliced.samples.size(), whole.samples.size());
        // The resampler's filter starts afresh at each cut: a few samples there may differ.
        size_t differing = 0;
        for (size_t i = 0; i < whole.samples.size(); ++i)
            if (std::abs(sliced.samples[i] - whole.samples[i]) > 1e-4f) ++differing;
        EXPECT_LT(differing, static_cast<size_t>(64 * slices));
    }
}

TEST_F(MonoDecode, AStopEndsTheDecodingAtTheNextBlock) {
    std::vector<Stretch> fiftySeconds;
    for (int s = 0; s < 50; ++s) fiftySeconds.push_back({1.0, 0.5, 0.5, 440});
    const QString path = wav(fiftySeconds);
    for (const int slices : {1, 3}) {
        SCOPED_TRACE(slices);
        std::stop_source stop;
        std::atomic<int> blocks{0};
        MonoDecodeOptions options;
        options.slices = slices;
        options.progress = [&](double) {
            ++blocks;
            stop.request_stop();
        };
        const MonoAudio audio = decodeMono(path, options, stop.get_token());
        EXPECT_TRUE(audio.stopped);
        EXPECT_FALSE(audio.ok());
        EXPECT_TRUE(audio.samples.empty());
        // Each decoder finishes the block it is in and no more (50 s is about 540 blocks).
        EXPECT_LE(blocks.load(), slices);
    }
}

TEST_F(MonoDecode, FilesThatCannotBeDecodedSayWhy) {
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a song\n");
    }
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {text, "is not an audio file this program can play"},
        {dir.filePath(QStringLiteral("missing.mp3")), "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const MonoAudio audio = decodeMono(c.path, {});
        EXPECT_FALSE(audio.ok());
        EXPECT_FALSE(audio.stopped);
        EXPECT_TRUE(audio.error.contains(QLatin1String(c.says))) << audio.error.toStdString();
    }
}

TEST_F(MonoDecode, EveryFormatDecodesToItsLength) {
    for (const testing::FormatCase& c : testing::formatCases()) {
        SCOPED_TRACE(c.file);
        const MonoAudio audio = decodeMono(testing::fixturePath(c.file), {});
        ASSERT_TRUE(audio.ok()) << audio.error.toStdString();
        EXPECT_NEAR(audio.seconds(), c.lengthSeconds, 0.06);
        EXPECT_TRUE(audio.damage.isEmpty()) << audio.damage.toStdString();
        const Envelope envelope = computeEnvelope(audio);
        const auto [low, high] = envelope.range(0.0, audio.seconds());
        EXPECT_GT(high - low, 0.01f) << "the whole file is silent";
    }
}

// A WAV whose data was cut: what it holds is read, and where and why it stops is said.
TEST_F(MonoDecode, ACutFileGivesWhatItHoldsAndSaysWhereItStops) {
    const MonoAudio audio = decodeMono(testing::fixturePath("data_cut.wav"), {});
    ASSERT_TRUE(audio.ok()) << audio.error.toStdString();
    EXPECT_NEAR(audio.seconds(), 0.34, 0.01);
    EXPECT_TRUE(audio.damage.startsWith(QLatin1String("is cut short"))) << audio.damage.toStdString();
    EXPECT_DOUBLE_EQ(audio.readToSeconds, audio.seconds());
}

// A file that stops being readable part-way (here cut to its first 30 s while the decoders
// read it, as a copy still being written is): what was read before is kept, in one stretch
// or several decoded side by side.
TEST_F(MonoDecode, AFileThatFailsPartWayGivesWhatWasReadBeforeIt) {
    constexpr double kKeptSeconds = 30.0;
    for (const int slices : {1, 3}) {
        SCOPED_TRACE(slices);
        const QString path = wav({{60.0, 0.5, 0.5, 440}}, "long.wav");
        std::atomic<bool> cut = false;
        MonoDecodeOptions options;
        options.rate = 8000;
        options.slices = slices;
        options.progress = [&](double seconds) {
            if (seconds < 5.0 || cut.exchange(true)) return;
            constexpr qint64 kHeader = 44;
            QFile(path).resize(kHeader + static_cast<qint64>(kKeptSeconds * 44100) * 4);
        };
        const MonoAudio audio = decodeMono(path, options);
        ASSERT_TRUE(audio.ok()) << audio.error.toStdString();
        EXPECT_FALSE(audio.damage.isEmpty());
        EXPECT_NEAR(audio.seconds(), kKeptSeconds, 0.5);
        EXPECT_DOUBLE_EQ(audio.readToSeconds, audio.seconds());
        // The tone is there to the end of what was read.
        const Envelope envelope = computeEnvelope(audio);
        EXPECT_GT(envelope.range(audio.seconds() - 1.0, audio.seconds()).second, 0.4f);
        QFile::remove(path);
    }
}

}  // namespace
}  // namespace syllabeat::media
