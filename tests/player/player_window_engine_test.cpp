// The whole road once with the real audio engine on the null output: the demo song's lyrics
// file on the command line, Play, and the highlight following the engine's own clock.
#include "media/audio_engine.h"
#include "player/command_line.h"
#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

TEST(PlayerWithTheEngine, FullLoadOfTheDemoSongPlaysAndHighlightsOnTime) {
    media::EngineOptions options;
    options.output = media::OutputKind::Null;
    std::unique_ptr<media::MediaPlayer> engine = media::createAudioEngine(options);
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    player::PlayerWindow window(*engine, dialogs, boxes);
    int exits = 0;
    window.setExitHandler([&] { ++exits; });
    const QString demo = QStringLiteral(SYLLABEAT_SOURCE_DIR "/assets/demo/demo.sbt");
    window.takeCommandLine(player::commandLineFileName({demo}));
    window.show();
    ASSERT_EQ(window.windowTitle(), "Syllabeat - Twinkle, Twinkle, Little Star");
    ASSERT_EQ(window.lblLyrics->lyricsText().substr(0, 14), "Twinkle twinkl");

    window.cmdStart->click();
    EXPECT_EQ(engine->playState(), media::kPlaying);
    EXPECT_TRUE(engine->file().endsWith("/assets/demo/demo.mp3")) << engine->file().toStdString();
    EXPECT_EQ(window.cmdStart->text(), "&Pause");

    // "Twin" is timed at 2400 ms and shown 200 ms early; "kle " follows at 3000 ms.
    struct Seen {
        long start;
        double position;
    };
    std::vector<Seen> seen;
    QObject::connect(window.lblLyrics, &ui::LyricsBox::selectionSet, &window, [&](long start, long length) {
        if (length > 0) seen.push_back({start, engine->position()});
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2; }, 6000));
    EXPECT_EQ(seen[0].start, 0);
    EXPECT_EQ(seen[1].start, 4);
    // Never before the display time reaches the syllable's time, and while it is still the
    // syllable being sung (how late within that is for the benchmarks to measure).
    EXPECT_GE(seen[0].position, 2.2);
    EXPECT_LT(seen[0].position, 2.8);
    EXPECT_GE(seen[1].position, 2.8);
    EXPECT_LT(seen[1].position, 3.4);

    window.cmdStart->click();  // pause
    EXPECT_EQ(engine->playState(), media::kPaused);
    window.cmdStop->click();
    EXPECT_NE(engine->playState(), media::kPlaying);
    EXPECT_EQ(window.cmdStart->text(), "&Play");
    window.cmdExit->click();
    EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace syllabeat::testing
