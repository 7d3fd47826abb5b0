// The length of a file before it is set: the same figure set file gives the transport.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "media/audio_engine.h"
#include "media/audio_length.h"
#include "media_fixtures.h"

namespace syllabeat::media::testing {
namespace {

class AudioLength : public ::testing::TestWithParam<FormatCase> {};

// The length must equal the engine's own duration, and lie within 0.06 s of the fixture's stated
// length.
TEST_P(AudioLength, IsWhatSetFileReports) {
    const QString path = fixturePath(GetParam().file);
    EngineOptions options;
    options.output = OutputKind::Null;
    const std::unique_ptr<MediaPlayer> engine = createAudioEngine(options);
    ASSERT_TRUE(engine->setFile(path).ok());
    // Without this check, two zeros would satisfy the comparison with the engine.
    EXPECT_GT(audioLengthSeconds(path), 0.0);
    EXPECT_DOUBLE_EQ(audioLengthSeconds(path), engine->duration());
    EXPECT_NEAR(audioLengthSeconds(path), GetParam().lengthSeconds, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioLength, ::testing::ValuesIn(formatCases()));

// Four paths without sound give exactly 0.0 rather than an error: a missing file, a folder, words
// under an .mp3 name and a .wav of no bytes.
TEST(AudioLengthOfNoSong, IsZero) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile text(dir.filePath("notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are words, not sound\n");
    // Closing flushes the buffered text to disk before the length is asked for.
    text.close();
    QFile empty(dir.filePath("empty.wav"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QString& path : {dir.filePath("missing.mp3"), dir.path(), text.fileName(), empty.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(audioLengthSeconds(path), 0.0);
    }
}

}  // namespace
}  // namespace syllabeat::media::testing
