// A three-second song through the real engine on the null output: what the position bar
// says after the load, the last syllable's selection while the song plays on after its
// time, and the Play button at the song's end.
#include <QFile>

#include "media/audio_engine.h"
#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

class PlayerSongEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        media::EngineOptions options;
        options.output = media::OutputKind::Null;
        engine = media::createAudioEngine(options);
        window = std::make_unique<player::PlayerWindow>(*engine, dialogs, boxes);
        window->setExitHandler([] {});
        // pcm16.wav holds exactly 3.0 s.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav"), dir.filePath("end.wav")));
        lyrics::Sylls table;
        table.SetText(1, lyrics::SlotValue::fromText("One "));
        table.SetTime(1, lyrics::SlotValue::fromNumber(400));
        table.SetText(2, lyrics::SlotValue::fromText("two"));
        table.SetTime(2, lyrics::SlotValue::fromNumber(1200));
        const std::string bytes = lyrics::serializeLyrics({"WAV", "Short", "", "", ""}, table, 2);
        QFile file(dir.filePath("end.sbt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    void TearDown() override { window.reset(); }

    QString totalShown() const { return window->wmpPlayer->findChild<QLabel*>("lblTotal")->text(); }

    QTemporaryDir dir;
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<media::MediaPlayer> engine;
    std::unique_ptr<player::PlayerWindow> window;
};

TEST_F(PlayerSongEnd, TheLengthShowsAsSoonAsTheSongIsLoaded) {
    window->txtFile->setText(dir.filePath("end.sbt"));
    window->show();
    ASSERT_EQ(window->lblSongname->text(), "Short");
    EXPECT_EQ(totalShown(), "0:03");
    EXPECT_TRUE(engine->file().isEmpty());  // read, not set: nothing plays before Play
    window->cmdStart->click();
    EXPECT_EQ(totalShown(), "0:03");
    window->cmdStop->click();
    EXPECT_EQ(totalShown(), "0:03");
}

TEST_F(PlayerSongEnd, TheLastSyllableStaysSelectedUntilTheSongEnds) {
    window->txtFile->setText(dir.filePath("end.sbt"));
    window->show();
    window->cmdStart->click();
    ASSERT_EQ(engine->playState(), media::kPlaying);

    // "two" is shown from 1.0 s (200 ms before its time); the song goes on to 3.0 s.
    ui::LyricsBox& box = *window->lblLyrics;
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.selectionStart() == 4 && box.selectionLength() == 3; }, 4000));
    EXPECT_LT(engine->position(), 1.5);
    int changes = 0;
    QObject::connect(&box, &ui::LyricsBox::selectionSet, window.get(), [&] { ++changes; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->position() >= 2.5; }, 4000));
    EXPECT_EQ(engine->playState(), media::kPlaying);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box.selectionStart(), 4);
    EXPECT_EQ(box.selectionLength(), 3);
    EXPECT_EQ(box.textCursor().selectedText(), "two");
    EXPECT_EQ(window->cmdStart->text(), "&Pause");

    // At the end the button offers Play, and Play starts the song again from its beginning.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->playState() != media::kPlaying; }, 4000));
    EXPECT_EQ(window->cmdStart->text(), "&Play");
    EXPECT_EQ(window->cmdStart->accessibleName(), "Play");
    window->cmdStart->click();
    EXPECT_EQ(engine->playState(), media::kPlaying);
    EXPECT_LT(engine->position(), 1.0);
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
    window->cmdStop->click();
}

}  // namespace
}  // namespace syllabeat::testing
