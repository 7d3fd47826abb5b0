// Files that cannot be played, files that change while playing, and no file at all: a
// message the user can read, a stopped state, never a crash or a hang.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "engine_harness.h"
#include "media_fixtures.h"

namespace syllabeat::media {
namespace {

using testing::fixturePath;
using testing::waitUntil;

struct BadFile {
    const char* name;
    const char* file;     // in the fixtures folder
    const char* message;  // %1 is the full path
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class SetFileFails : public ::testing::TestWithParam<BadFile> {};

TEST_P(SetFileFails, WithItsMessageAndThenPlayFailsToo) {
    AudioEngine engine(OutputKind::Null, {});
    QSignalSpy messages(&engine, &MediaPlayer::message);
    const QString path = fixturePath(GetParam().file);
    const QString expected = QString::fromUtf8(GetParam().message).arg(path);

    const Outcome opened = engine.setFile(path);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.error, expected);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), expected);
    EXPECT_EQ(engine.file(), QString());
    EXPECT_EQ(engine.duration(), 0.0);

    const Outcome played = engine.play();
    EXPECT_FALSE(played.ok());
    EXPECT_EQ(played.error, expected);
    EXPECT_EQ(engine.playState(), kStopped);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SetFileFails,
    ::testing::Values(BadFile{"missing", "no_such_song.mp3", "cannot open %1: no such file"},
                      BadFile{"empty", "empty.mp3", "%1 is not an audio file this program can play"},
                      BadFile{"words", "words.mp3", "%1 is not an audio file this program can play"},
                      BadFile{"header_cut", "header_cut.wav", "%1 is not an audio file this program can play"},
                      BadFile{"folder", "", "cannot open %1: it is a folder"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SetFile, ACutShortFilePlaysWhatItHoldsAndSaysSo) {
    AudioEngine engine(OutputKind::Null, {});
    QSignalSpy messages(&engine, &MediaPlayer::message);
    const QString path = fixturePath("data_cut.wav");
    ASSERT_TRUE(engine.setFile(path).ok());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(),
              QStringLiteral("%1 is cut short: it plays 0.3 s of the 3.0 s its header declares").arg(path));
    EXPECT_NEAR(engine.duration(), 0.34, 0.01);
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.playState() == kStopped; }, 5000));
    EXPECT_NEAR(engine.position(), engine.duration(), 0.01);
    EXPECT_EQ(messages.count(), 1) << "playing it said more";
}

TEST(SetFile, FailingAfterAGoodFileLeavesNothingToPlay) {
    AudioEngine engine(OutputKind::Null, {});
    ASSERT_TRUE(engine.setFile(fixturePath("pcm16.wav")).ok());
    const QString missing = fixturePath("gone.wav");
    EXPECT_FALSE(engine.setFile(missing).ok());
    const Outcome played = engine.play();
    EXPECT_FALSE(played.ok()) << "the earlier file played";
    EXPECT_EQ(played.error, QStringLiteral("cannot open %1: no such file").arg(missing));
}

TEST(SetFile, DoesNotStartPlaybackAndStopsWhatPlays) {
    AudioEngine engine(OutputKind::Null, {});
    QSignalSpy states(&engine, &MediaPlayer::playStateChanged);
    ASSERT_TRUE(engine.setFile(fixturePath("pcm16.wav")).ok());
    EXPECT_EQ(engine.playState(), kStopped);
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.2; }));
    ASSERT_TRUE(engine.setFile(fixturePath("cbr.mp3")).ok());
    EXPECT_EQ(engine.playState(), kStopped);
    EXPECT_EQ(engine.position(), 0.0);
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(states.at(1).at(0).toInt(), kStopped);
}

TEST(Play, WithNoFileFailsWithAMessage) {
    AudioEngine engine(OutputKind::Null, {});
    QSignalSpy messages(&engine, &MediaPlayer::message);
    const Outcome played = engine.play();
    EXPECT_FALSE(played.ok());
    EXPECT_EQ(played.error, QStringLiteral("There is no audio file to play"));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(engine.playState(), kStopped);
}

TEST(SoundFont, MissingOneNamesThePackage) {
    AudioEngine engine(OutputKind::Null, {QStringLiteral("/nonexistent/none.sf2")});
    const QString path = fixturePath("type1.mid");
    const Outcome opened = engine.setFile(path);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.error, QStringLiteral("%1 is a MIDI file, and no General MIDI sound font is installed to "
                                           "play it: install the package timgm6mb-soundfont")
                                .arg(path));
}

class ChangingFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("song.wav"));
        ASSERT_TRUE(QFile::copy(fixturePath("pcm16.wav"), path));
        ASSERT_TRUE(engine.setFile(path).ok());
        ASSERT_TRUE(engine.play().ok());
        ASSERT_TRUE(waitUntil([&] { return engine.position() > 0.2; }));
    }
    QTemporaryDir dir;
    QString path;
    AudioEngine engine{OutputKind::Null, {}};
};

TEST_F(ChangingFile, CutShortWhilePlayingStopsWithAMessage) {
    QSignalSpy messages(&engine, &MediaPlayer::message);
    QFile file(path);
    ASSERT_TRUE(file.resize(100000));  // about 0.57 s of the 3 s are left
    ASSERT_TRUE(waitUntil([&] { return engine.playState() == kStopped; }, 5000));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(),
              QStringLiteral("%1 ended early: the file changed while it was playing: playback stopped").arg(path));
}

TEST_F(ChangingFile, RemovedWhilePlayingPlaysOnFromWhatIsOpen) {
    // On Linux an open file stays readable after it is removed; the song plays to its end.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(waitUntil([&] { return engine.playState() == kStopped; }, 6000));
    EXPECT_NEAR(engine.position(), 3.0, 0.01);
    // Set again, it is gone.
    EXPECT_EQ(engine.setFile(path).error, QStringLiteral("cannot open %1: no such file").arg(path));
}

// Garbage in the middle of the data: the decoder skips what it cannot read, and the file
// plays to its end or stops with a message; either way the engine never hangs.
// Sampled files play on from the next good frame; a MIDI file whose events are garbled
// plays up to the garbage and says so at once.
struct DamagedCase {
    const char* file;
    bool refused;
    bool saidAtOnce = false;  // played, with a message at set file
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.file; }

class DamagedInside : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedInside, PlaysOnOrStopsWithAMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8(GetParam().file));
    ASSERT_TRUE(QFile::copy(fixturePath(GetParam().file), path));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray garbage(4000, '\0');
        for (int i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) & 0xFF);
        ASSERT_TRUE(file.seek(file.size() / 2));
        ASSERT_EQ(file.write(garbage), garbage.size());
    }
    AudioEngine engine(OutputKind::Null, {});
    QSignalSpy messages(&engine, &MediaPlayer::message);
    const Outcome opened = engine.setFile(path);
    ASSERT_EQ(opened.ok(), !GetParam().refused) << opened.error.toStdString();
    if (!opened.ok()) {  // found out at once: the message names the file
        EXPECT_TRUE(opened.error.startsWith(path)) << opened.error.toStdString();
        return;
    }
    EXPECT_EQ(messages.count(), GetParam().saidAtOnce ? 1 : 0);
    engine.setRate(2.0);
    ASSERT_TRUE(engine.play().ok());
    ASSERT_TRUE(waitUntil([&] { return engine.playState() == kStopped; }, 8000)) << "hung at " << engine.position();
    for (const auto& m : messages) EXPECT_TRUE(m.at(0).toString().startsWith(path)) << m.at(0).toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedInside,
                         ::testing::Values(DamagedCase{"cbr.mp3", false}, DamagedCase{"vbr.mp3", false},
                                           DamagedCase{"wmav2.wma", false}, DamagedCase{"adpcm_ms.wav", false},
                                           DamagedCase{"ulaw.au", false}, DamagedCase{"type1.mid", false, true}),
                         [](const auto& param) { return testing::caseName(param.param.file); });

}  // namespace
}  // namespace syllabeat::media
