// The CD+G pictures at a time, read forwards, backwards and out of order, match what
// FFmpeg's decoder gives when it decodes the file from its start up to that time; damaged
// files show what can be drawn and say what is damaged.

#include "media/cdg_graphics.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cdg_scenes.h"
#include "cdg_writer.h"

namespace syllabeat::media {
namespace {

using syllabeat::testing::CdgWriter;
using syllabeat::testing::ffmpegCdgPicture;

std::vector<std::uint32_t> colours(const CdgPicture& picture) {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < CdgPicture::kHeight; ++y)
        for (int x = 0; x < CdgPicture::kWidth; ++x) all.push_back(picture.colourAt(x, y));
    return all;
}

void expectSameAsFfmpeg(CdgGraphics& graphics, const QString& path, const std::vector<double>& times) {
    for (const double t : times) {
        SCOPED_TRACE(t);
        graphics.advanceTo(t);
        const std::vector<std::uint32_t> expected = ffmpegCdgPicture(path, t);
        ASSERT_EQ(expected.size(), std::size_t(300 * 216));
        EXPECT_TRUE(colours(graphics.picture()) == expected);
    }
}

class CdgGraphicsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("song.cdg")); }
};

TEST_F(CdgGraphicsTest, PicturesMatchFfmpegForwardsBackwardsAndOutOfOrder) {
    ASSERT_TRUE(testing::everyInstruction().write(path()));
    CdgGraphics::Opened opened = CdgGraphics::open(path());
    ASSERT_TRUE(opened.graphics) << opened.error.toStdString();
    EXPECT_TRUE(opened.graphics->damage().isEmpty()) << opened.graphics->damage().toStdString();
    EXPECT_DOUBLE_EQ(opened.graphics->durationSeconds(), 4.0);
    // Forwards through every stage, then back into each, then jumps both ways.
    expectSameAsFfmpeg(*opened.graphics, path(),
                       {0.0,  0.3, 0.52,  0.6, 1.01, 1.2,  1.6,  2.1, 2.51, 2.7, 3.1, 3.6, 3.99, 3.55,
                        3.05, 2.6, 2.505, 2.2, 1.55, 1.02, 0.51, 0.0, 3.7,  0.7, 2.9, 1.7, 3.2});
}

TEST_F(CdgGraphicsTest, GoingBackStartsAtTheLastFullScreenPreset) {
    ASSERT_TRUE(testing::everyInstruction().write(path()));
    CdgGraphics::Opened opened = CdgGraphics::open(path());
    ASSERT_TRUE(opened.graphics);
    CdgGraphics& graphics = *opened.graphics;
    graphics.advanceTo(3.99);
    const long long before = graphics.packetsDecoded();
    graphics.advanceTo(2.7);
    // The draws from the preset at 2.5 s and the colour tables and scrolls before it; not
    // the tiles of the first two seconds.
    EXPECT_LT(graphics.packetsDecoded() - before, 30);
    EXPECT_TRUE(colours(graphics.picture()) == ffmpegCdgPicture(path(), 2.7));
}

TEST_F(CdgGraphicsTest, TheNextDrawIsTheNextPacketThatDraws) {
    ASSERT_TRUE(testing::everyInstruction().write(path()));
    CdgGraphics::Opened opened = CdgGraphics::open(path());
    ASSERT_TRUE(opened.graphics);
    EXPECT_NEAR(*opened.graphics->nextDrawAfter(0.2), 0.5, 1e-9);
    EXPECT_NEAR(*opened.graphics->nextDrawAfter(0.5), 0.5 + 1.0 / 300, 1e-9);
    EXPECT_FALSE(opened.graphics->nextDrawAfter(3.8));
    // Nothing changes between two draws.
    opened.graphics->advanceTo(0.2);
    EXPECT_FALSE(opened.graphics->advanceTo(0.4));
    EXPECT_TRUE(opened.graphics->advanceTo(0.5));
}

TEST_F(CdgGraphicsTest, DamagedFileShowsWhatCanBeDrawnAndSaysWhatIsDamaged) {
    CdgWriter writer = testing::everyInstruction();
    // Garbage at 1.3 s: tiles outside the screen and packets of noise.
    writer.at(1.3).tile(31, 60, 1, 2, testing::stripes(1, 2)).tile(18, 10, 1, 2, testing::stripes(1, 2));
    for (int i = 0; i < 5; ++i) {
        CdgWriter::Packet noise{};
        for (std::size_t b = 0; b < noise.size(); ++b) noise[b] = std::uint8_t(37 * i + 11 * b + 0x40);
        writer.raw(noise);
    }
    ASSERT_TRUE(writer.write(path(), 13));  // cut inside the last packet
    CdgGraphics::Opened opened = CdgGraphics::open(path());
    ASSERT_TRUE(opened.graphics) << opened.error.toStdString();
    EXPECT_EQ(opened.graphics->damage().toStdString(),
              "The CD+G graphics are damaged: 2 packets could not be drawn, the first at 0:01.3; the file is cut "
              "short at 0:03.9; the pictures around them are shown.");
    expectSameAsFfmpeg(*opened.graphics, path(), {0.6, 1.31, 1.6, 3.9, 1.0});
}

TEST_F(CdgGraphicsTest, FileThatIsNoCdgIsRefusedInASentence) {
    EXPECT_FALSE(CdgGraphics::open(dir.filePath(QStringLiteral("missing.cdg"))).graphics);
    const QString message = CdgGraphics::open(dir.filePath(QStringLiteral("missing.cdg"))).error;
    EXPECT_TRUE(message.startsWith(QStringLiteral("The CD+G graphics "))) << message.toStdString();
}

}  // namespace
}  // namespace syllabeat::media
