// The title and countdown on the real full-screen window, with the real engine on the null
// output: the demo song's first syllable falls due 2.2 s after the start (2400 ms, shown
// 200 ms early), so the window opens on its title and three dots, and they go out one a
// second on the engine's own clock.
#include "player/full_screen_countdown.h"
#include "media/audio_engine.h"
#include "player/command_line.h"
#include "player/display_time.h"
#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

TEST(FullScreenCountdownOnTheEngine, TitleAndDotsUntilTheFirstSyllable) {
    media::EngineOptions options;
    options.output = media::OutputKind::Null;
    std::unique_ptr<media::MediaPlayer> engine = media::createAudioEngine(options);
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    player::PlayerWindow window(*engine, dialogs, boxes);
    window.setExitHandler([] {});
    window.takeCommandLine(player::commandLineFileName({QStringLiteral(SYLLABEAT_SOURCE_DIR "/assets/demo/demo.sbt")}));
    window.show();

    player::FullScreenWindow& full = window.fullScreen();
    player::FullScreenCountdown& countdown = *full.countdown;
    struct Seen {
        player::FullScreenCue cue;
        double displayMs;
        bool visible;
    };
    const auto displayMs = [&] { return player::displayTime(engine->position(), window.TheOffset, window.Correct); };
    window.cmdFullScreen->click();  // loads and plays
    ASSERT_EQ(engine->playState(), media::kPlaying);
    ASSERT_TRUE(full.isVisible());
    EXPECT_EQ(countdown.songname->text(), "Twinkle, Twinkle, Little Star");
    EXPECT_EQ(countdown.artist->text(), "Jane Taylor (words), traditional (melody)");
    std::vector<Seen> seen{{countdown.cue(), displayMs(), countdown.isVisible()}};
    QObject::connect(&countdown, &player::FullScreenCountdown::cueShown, &window, [&](player::FullScreenCue cue) {
        seen.push_back({cue, displayMs(), countdown.isVisible()});
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty() && !seen.back().cue.shown(); }, 8000));

    // Each cue once, in order, never before its time and while it is still the one due.
    const std::vector<player::FullScreenCue> expected = {{true, 3}, {true, 2}, {true, 1}, {false, 0}};
    const double goesOutAtMs[] = {-1e9, 400, 1400, 2400};  // the first line starts at 2400
    std::vector<Seen> changes;
    for (const Seen& s : seen) {
        if (changes.empty() || !(changes.back().cue == s.cue)) changes.push_back(s);
    }
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].cue, expected[i]);
        EXPECT_GE(changes[i].displayMs, goesOutAtMs[i]);
        if (i + 1 < expected.size()) {
            EXPECT_LT(changes[i].displayMs, goesOutAtMs[i + 1]);
        }
        EXPECT_EQ(changes[i].visible, expected[i].shown());
    }
    EXPECT_FALSE(countdown.isVisible());
    window.cmdStop->click();
}

}  // namespace
}  // namespace syllabeat::testing
