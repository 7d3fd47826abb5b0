// The editor's background reading of a song: it becomes ready with the song's envelope and
// then its onsets, a new song replaces the one being read, a file that cannot be read says
// why, and the owner may go while the reading runs.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../media/generated_wav.h"
#include "../media/media_fixtures.h"
#include "analysis/start_snap.h"
#include "editor/song_analysis.h"

namespace syllabeat::editor {

namespace testing = media::testing;
namespace {

using testing::Stretch;
using State = SongAnalysis::State;

constexpr int kDeadlineMs = 30000;

class Analysis : public ::testing::Test {
protected:
    QString wav(const char* name, double seconds) {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(testing::writeWav(path, {{seconds, 0.5, 0.5, 440}}));
        return path;
    }
    static bool settled(const SongAnalysis& analysis) {
        return QTest::qWaitFor([&] { return analysis.state() != State::Reading; }, kDeadlineMs);
    }
    QTemporaryDir dir;
};

TEST_F(Analysis, BecomesReadyWithTheSongsEnvelope) {
    SongAnalysis analysis;
    EXPECT_EQ(analysis.state(), State::NoSong);
    QSignalSpy changes(&analysis, &SongAnalysis::stateChanged);
    const QString song = wav("song.wav", 4.0);
    analysis.analyse(song);
    EXPECT_EQ(analysis.state(), State::Reading);
    EXPECT_FALSE(analysis.envelope());
    ASSERT_TRUE(settled(analysis));
    ASSERT_EQ(analysis.state(), State::Ready) << analysis.error().toStdString();
    EXPECT_EQ(analysis.path(), song);
    ASSERT_TRUE(analysis.envelope());
    ASSERT_TRUE(analysis.audio());
    EXPECT_NEAR(analysis.envelope()->seconds(), 4.0, 0.01);
    EXPECT_NEAR(analysis.audio()->seconds(), 4.0, 0.01);
    EXPECT_NEAR(analysis.envelope()->range(1.0, 2.0).second, 0.5f, 0.01f);
    EXPECT_EQ(changes.count(), 2);  // reading, ready
    // The same song again reads nothing anew.
    analysis.analyse(song);
    EXPECT_EQ(analysis.state(), State::Ready);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(Analysis, FindsTheOnsetsAfterTheEnvelope) {
    SongAnalysis analysis;
    QSignalSpy found(&analysis, &SongAnalysis::onsetsFound);
    const std::vector<double> starts{0.40, 1.10, 1.75, 2.60};
    const QString song = dir.filePath(QStringLiteral("bursts.wav"));
    ASSERT_TRUE(testing::writeWav(song, testing::toneBursts(starts, 3.5)));
    analysis.analyse(song);
    EXPECT_FALSE(analysis.onsets());
    ASSERT_TRUE(settled(analysis));
    ASSERT_EQ(analysis.state(), State::Ready) << analysis.error().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return analysis.onsets() != nullptr; }, kDeadlineMs));
    EXPECT_EQ(found.count(), 1);
    // Each burst's start is among the candidates, and a time 60 ms late snaps back onto it.
    const analysis::StartEvidence& evidence = *analysis.onsets();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto nearest =
            std::min_element(evidence.candidates.begin(), evidence.candidates.end(), [&](const auto& a, const auto& b) {
                return std::abs(a.timeS - starts[i]) < std::abs(b.timeS - starts[i]);
            });
        ASSERT_NE(nearest, evidence.candidates.end());
        // An onset is dated to the start of a hop, up to two hops (11.6 ms) early.
        EXPECT_NEAR(nearest->timeS, starts[i], 0.012) << "burst " << i;
        EXPECT_NEAR(analysis::snapToStart(evidence, starts[i] + 0.060, analysis::FirstSound::Vowel), starts[i], 0.012)
            << "burst " << i;
    }
    // Another song forgets them until its own are found.
    analysis.analyse(wav("other.wav", 2.0));
    EXPECT_FALSE(analysis.onsets());
}

// A song whose data was cut (its header still declares four seconds): ready with the part
// that is there and the onsets in it, and a note that says where the reading stopped.
TEST_F(Analysis, ASongCutShortIsReadyWithItsPartAndSaysWhereItStops) {
    SongAnalysis analysis;
    const std::vector<double> starts{0.40, 1.10, 1.75, 3.20};
    const QString song = dir.filePath(QStringLiteral("cut.wav"));
    ASSERT_TRUE(testing::writeWav(song, testing::toneBursts(starts, 4.0)));
    constexpr qint64 kHeader = 44;
    constexpr qint64 kKeptFrames = 112455;  // 2.55 s, four bytes a frame
    ASSERT_TRUE(QFile(song).resize(kHeader + kKeptFrames * 4));
    analysis.analyse(song);
    ASSERT_TRUE(settled(analysis));
    ASSERT_EQ(analysis.state(), State::Ready) << analysis.error().toStdString();
    ASSERT_TRUE(analysis.audio());
    EXPECT_NEAR(analysis.audio()->seconds(), 2.55, 0.01);
    EXPECT_TRUE(analysis.note().startsWith(QStringLiteral(
        "The song could not be read past 0:02.5; the waveform shows what was read (cut.wav is cut short")))
        << analysis.note().toStdString();
    EXPECT_TRUE(analysis.note().endsWith(QStringLiteral(").")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return analysis.onsets() != nullptr; }, kDeadlineMs));
    const std::vector<double> found =
        analysis::likelyStarts(*analysis.onsets(), 0.0, 10.0, analysis::FirstSound::Vowel);
    ASSERT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], starts[i], 0.012) << "burst " << i;
    // A song read to its end has no note.
    analysis.analyse(wav("whole.wav", 2.0));
    ASSERT_TRUE(settled(analysis));
    EXPECT_EQ(analysis.state(), State::Ready);
    EXPECT_TRUE(analysis.note().isEmpty());
}

TEST_F(Analysis, ANewSongReplacesTheOneBeingRead) {
    SongAnalysis analysis;
    const QString first = wav("first.wav", 40.0);
    const QString second = wav("second.wav", 3.0);
    analysis.analyse(first);
    analysis.analyse(second);
    ASSERT_TRUE(settled(analysis));
    ASSERT_EQ(analysis.state(), State::Ready);
    EXPECT_EQ(analysis.path(), second);
    EXPECT_NEAR(analysis.envelope()->seconds(), 3.0, 0.01);
    // What the first reading might still deliver is not taken.
    QTest::qWait(200);
    EXPECT_NEAR(analysis.envelope()->seconds(), 3.0, 0.01);
    // No song: nothing to show.
    analysis.analyse({});
    EXPECT_EQ(analysis.state(), State::NoSong);
    EXPECT_FALSE(analysis.envelope());
}

TEST_F(Analysis, AFileThatCannotBeReadSaysWhy) {
    SongAnalysis analysis;
    analysis.analyse(dir.filePath(QStringLiteral("gone.mp3")));
    ASSERT_TRUE(settled(analysis));
    EXPECT_EQ(analysis.state(), State::Failed);
    EXPECT_TRUE(analysis.error().contains(QLatin1String("no such file"))) << analysis.error().toStdString();
    EXPECT_FALSE(analysis.envelope());
}

TEST_F(Analysis, MidiSongsAreRenderedAndRead) {
    SongAnalysis analysis;
    analysis.analyse(testing::fixturePath("type1.mid"));
    ASSERT_TRUE(settled(analysis));
    ASSERT_EQ(analysis.state(), State::Ready) << analysis.error().toStdString();
    EXPECT_GT(analysis.envelope()->range(0.0, analysis.envelope()->seconds()).second, 0.01f);
}

TEST_F(Analysis, TheOwnerMayGoWhileTheReadingRuns) {
    const QString song = wav("long.wav", 60.0);
    for (int i = 0; i < 5; ++i) {
        auto analysis = std::make_unique<SongAnalysis>();
        analysis->analyse(song);
        ASSERT_EQ(analysis->state(), State::Reading);
        analysis.reset();  // stops the reading and waits for it
        // A result posted just before is dropped with the object, not delivered to it.
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace syllabeat::editor
