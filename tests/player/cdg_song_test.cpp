// MP3+CDG songs in the player, through the real engine on the null output: the pictures in
// the lyrics' place and in full screen match FFmpeg's own decode at the heard position, while
// playing, after seeks both ways and at half and double speed; zipped pairs; the refusals; a
// damaged file; and nothing ever written beside the song.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "../media/cdg_scenes.h"
#include "../media/generated_wav.h"
#include "cdg_writer.h"
#include "event_count.h"
#include "media/audio_engine.h"
#include "player/cdg_driver.h"
#include "player/full_screen_window.h"
#include "player/player_window.h"
#include "scripted_dialogs.h"
#include "ui/cdg_view.h"
#include "ui/lyrics_box.h"
#include "ui/player_slider.h"
#include "ui/transport_widget.h"

namespace syllabeat::testing {
namespace {

// How many of a grid of sample points differ from the picture FFmpeg gives for the time.
int mismatches(ui::CdgView& view, const std::vector<std::uint32_t>& expected) {
    // A picture of any other size, such as an empty one from a failed decode, gives -1, which no
    // caller can take for a match.
    if (expected.size() != std::size_t(300 * 216)) return -1;
    const QImage shown = view.grab().toImage();
    const QRect rect = view.pictureRect();
    // Sample points are taken at the middle of a picture pixel as scaled on screen. With the
    // picture 600 wide, sx is 2 and x = 1 gives int(1.5 * 2) = 3, inside the two screen pixels
    // that show it. The steps give 75 columns and 43 rows, 3225 points.
    const double sx = double(rect.width()) / 300, sy = double(rect.height()) / 216;
    int wrong = 0;
    for (int y = 1; y < 216; y += 5)
        for (int x = 1; x < 300; x += 4) {
            const QPoint at(rect.x() + int((x + 0.5) * sx), rect.y() + int((y + 0.5) * sy));
            // The alpha byte is forced to opaque on the shown side, so that only the colours are
            // compared.
            if ((shown.pixel(at) | 0xff000000u) != expected[std::size_t(y) * 300 + x]) ++wrong;
        }
    // Around the picture: its border colour.
    if (rect.x() > 0 && (shown.pixel(0, view.height() / 2) | 0xff000000u) != expected[0]) ++wrong;
    // Checked only where the picture leaves room at that side; expected[0] is the picture's top
    // left pixel, which lies in its own border.
    if (rect.y() > 0 && (shown.pixel(view.width() / 2, 0) | 0xff000000u) != expected[0]) ++wrong;
    return wrong;
}

// Plays generated songs through the player's window and a real engine that makes no sound. A test
// writes graphics and audio into dir, or zips them there from elsewhere, opens the song through
// the file box, waits for a heard position and compares what a view shows with FFmpeg's decode.
// Because only the test itself writes into dir, a listing taken before opening and again
// afterwards shows whether the player left anything beside the song.
class CdgSongTest : public ::testing::Test {
protected:
    std::unique_ptr<media::MediaPlayer> engine;
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<player::PlayerWindow> window;
    QTemporaryDir dir;
    QTemporaryDir elsewhere;  // where the pairs zipped by a test are made

    // The output kind has to be chosen before the engine is made, and the engine before the window
    // that is built on it. The empty exit handler keeps an exit asked for by the window from
    // having any effect on the test process.
    void SetUp() override {
        media::EngineOptions options;
        options.output = media::OutputKind::Null;
        engine = media::createAudioEngine(options);
        window = std::make_unique<player::PlayerWindow>(*engine, dialogs, boxes);
        window->setExitHandler([] {});
        window->show();
    }
    // The folders are declared after the window and would be destroyed before it; resetting it
    // here lets it close its song while the files and the engine still exist.
    void TearDown() override { window.reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Serves .wav and .mp3 names alike. EXPECT is used because an ASSERT cannot stand in a
    // function that returns a value.
    QString writeAudio(const QString& filePath, double seconds) {
        EXPECT_TRUE(media::testing::writeWav(filePath, {{seconds, 0.2, 0.2, 440}}));
        return filePath;
    }
    // Types the name into the file box, as a user does, and clicks Play.
    void open(const QString& name) {
        // The box is emptied so that the typed name is all it holds. Typing a complete name
        // already loads the song's title, before Play is clicked.
        window->txtFile->clear();
        QTest::keyClicks(window->txtFile, name);
        window->cmdStart->click();
    }
    // The picture matches FFmpeg's at the position now, or at most a screen refresh and a
    // packet before it.
    ::testing::AssertionResult showsHeardPicture(ui::CdgView& view, const QString& cdg) {
        // Read once, ahead of the waiting paints and the slow decodes, so that the times tried
        // below do not move while the engine plays on.
        const double heard = engine->position();
        QCoreApplication::processEvents();
        // Starts above any count mismatches() can return, so the first attempt replaces it.
        int best = 1 << 20;
        // Goes back one packet, 1/300 s, at a time: heard at 1.10 s, it tries 1.10, 1.0967 and so
        // on to about 1.06. Near the start of the song the time is held at 0.
        for (double back = 0.0; back <= 0.04; back += 1.0 / 300) {
            const int wrong = mismatches(view, ffmpegCdgPicture(cdg, std::max(0.0, heard - back)));
            if (wrong == 0) return ::testing::AssertionSuccess();
            best = std::min(best, wrong);
        }
        return ::testing::AssertionFailure() << "at " << heard << " s, " << best << " sample points differ";
    }
    // The time is the song's, not the clock's: at half speed, going from 0.4 to 1.05 takes 1.3 s.
    // A stalled song fails after eight seconds with the position it reached. The ASSERT leaves
    // only this helper, and the calling test runs on.
    void waitUntilHeard(double seconds) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->position() >= seconds; }, 8000)) << engine->position();
    }
};

TEST_F(CdgSongTest, PictureFollowsTheHeardPositionThroughSeeksAndSpeeds) {
    const QString cdg = path(QStringLiteral("song.cdg"));
    ASSERT_TRUE(media::testing::everyInstruction().write(cdg));
    writeAudio(path(QStringLiteral("song.wav")), 4.5);
    window->cmdFullScreen->click();  // full screen plays the song the file box names
    open(cdg);
    ASSERT_EQ(engine->playState(), media::kPlaying);
    // The file box was given the .cdg; the engine gets the audio found beside it.
    EXPECT_TRUE(engine->file().endsWith(QStringLiteral("song.wav")));
    EXPECT_EQ(window->windowTitle(), "Syllabeat - song");
    EXPECT_TRUE(window->cdgView->isVisible());
    EXPECT_FALSE(window->lblLyrics->isVisible());
    ui::CdgView& full = *window->fullScreen().cdgFullView;
    EXPECT_TRUE(full.isVisible());

    // The times must rise, since waitUntilHeard() returns at once for a position already passed.
    for (const double t : {0.55, 1.1, 1.65}) {
        waitUntilHeard(t);
        EXPECT_TRUE(showsHeardPicture(*window->cdgView, cdg));
        EXPECT_TRUE(showsHeardPicture(full, cdg));
    }
    // Back, then forward, through the component's own position control.
    for (const double to : {0.7, 3.2, 2.55, 1.2}) {
        // CD+G packets draw over what earlier packets left, so going back cannot be done by
        // decoding further; the picture has to be built again for the earlier time. From about
        // 1.65 s this goes back, forward, and then back twice.
        engine->seek(to);
        // Gives the views a moment to draw the new position; the song moves on meanwhile, which is
        // why the heard position and not the seek target is compared.
        QTest::qWait(30);
        EXPECT_TRUE(showsHeardPicture(*window->cdgView, cdg)) << "after a seek to " << to;
        EXPECT_TRUE(showsHeardPicture(full, cdg)) << "after a seek to " << to;
    }
    // The slider counts in tenths: 5 is half speed and 20 is double.
    for (const int tenths : {5, 20}) {
        window->sliSpeed->setValue(tenths);
        // Each speed starts again from 0.4 s; otherwise the second round would begin beyond 1.05 s
        // and neither wait would wait.
        engine->seek(0.4);
        waitUntilHeard(0.52);
        EXPECT_TRUE(showsHeardPicture(full, cdg)) << "at speed " << tenths;
        waitUntilHeard(1.05);
        EXPECT_TRUE(showsHeardPicture(full, cdg)) << "at speed " << tenths;
    }
    // Paused, the picture stands at the paused position and nothing ticks.
    window->cmdStart->click();
    ASSERT_EQ(engine->playState(), media::kPaused);
    EXPECT_TRUE(showsHeardPicture(*window->cdgView, cdg));
    EXPECT_FALSE(window->graphics().ticking());
}

// Counts the paint events reaching the player's own view while full screen covers it, then pauses
// and closes full screen to see that view brought up to date.
TEST_F(CdgSongTest, ThePlayersViewIsNotDrawnUnderFullScreenAndCatchesUpAfter) {
    const QString cdg = path(QStringLiteral("song.cdg"));
    ASSERT_TRUE(media::testing::everyInstruction().write(cdg));
    writeAudio(path(QStringLiteral("song.wav")), 4.5);
    window->cmdFullScreen->click();
    open(cdg);
    ASSERT_EQ(engine->playState(), media::kPlaying);
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    ASSERT_TRUE(QTest::qWaitFor([&] { return full.isActiveWindow(); }, 5000));  // it covers the player
    // Paints still due from opening the song are delivered now, before the filter starts to count.
    QCoreApplication::processEvents();
    EventCount playerPaints(QEvent::Paint);
    window->cdgView->installEventFilter(&playerPaints);
    const long long fullPaints = full.cdgFullView->paintCount();
    // Starting values for the two counters that must rise, which prove that the absence of paints
    // below is not just a song standing still.
    const long long draws = window->graphics().drawCount();
    waitUntilHeard(1.7);
    QCoreApplication::processEvents();
    EXPECT_GT(window->graphics().drawCount(), draws + 3);  // the pictures changed meanwhile
    EXPECT_GT(full.cdgFullView->paintCount(), fullPaints);
    EXPECT_EQ(playerPaints.count, 0);
    // The count is finished, and the view is expected to paint again from here on.
    window->cdgView->removeEventFilter(&playerPaints);
    window->cmdStart->click();  // paused: only leaving full screen brings the view up to date
    ASSERT_EQ(engine->playState(), media::kPaused);
    // Closed while paused, so the playing song cannot be what refreshes the player's view.
    full.cmdClose->click();
    EXPECT_TRUE(showsHeardPicture(*window->cdgView, cdg));
}

TEST_F(CdgSongTest, FullScreenIsThePicturesBorderColourAllAroundIt) {
    ASSERT_EQ(window->screen()->geometry(), QRect(0, 0, 1280, 1024)) << "run with screen_1280x1024.json";
    // Entry 1 is used for the border and entry 2 for the middle. They differ from each other and
    // from the rest, so a pixel's colour tells which part it belongs to.
    const std::array<CdgColour, 8> colours{CdgColour{0, 0, 0},   CdgColour{15, 0, 0},  CdgColour{0, 0, 15},
                                           CdgColour{0, 15, 0},  CdgColour{15, 15, 0}, CdgColour{0, 15, 15},
                                           CdgColour{15, 0, 15}, CdgColour{15, 15, 15}};
    CdgWriter writer;
    writer.at(0).loadColours(false, colours).memoryPreset(2).borderPreset(1);
    writer.endAt(2.0);
    const QString cdg = path(QStringLiteral("song.cdg"));
    ASSERT_TRUE(writer.write(cdg));
    writeAudio(path(QStringLiteral("song.wav")), 2.0);
    window->cmdFullScreen->click();
    open(cdg);
    // Lets the packets at the start of the song take effect before the window is captured.
    waitUntilHeard(0.1);
    QCoreApplication::processEvents();
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    ui::CdgView& view = *full.cdgFullView;
    ASSERT_EQ(view.borderColour().rgb(), colours[1].argb());
    const QImage shown = full.grab().toImage();
    // pictureRect() is in the view's coordinates and the captured image in the window's, so the
    // rectangle is moved by the view's place in the window.
    const QRect picture = view.pictureRect().translated(view.pos());
    // Above the bar, every pixel is the picture's (its own border or its middle) or, around
    // it, the border colour: no strip of the window shows at either edge.
    int wrong = 0;
    // Rows are sampled every ninth line, but each column of a row is read, so a strip one pixel
    // wide at the left or right edge is still found. The scan ends where the bar begins.
    for (int y = 0; y < full.HEADER->y(); y += 9)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y) | 0xff000000u;
            const bool allowed = pixel == colours[1].argb() || (picture.contains(x, y) && pixel == colours[2].argb());
            // Every wrong pixel is counted, but only the first five are printed.
            if (!allowed && ++wrong <= 5) ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << pixel;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(CdgSongTest, DrawsOnlyWhenThePictureChanges) {
    const QString cdg = path(QStringLiteral("song.cdg"));
    // One change, at 1 s, in two seconds.
    writeTwoColourCdg(cdg, 1.0, 2.0);
    writeAudio(path(QStringLiteral("song.mp3")), 2.0);
    open(cdg);
    waitUntilHeard(1.5);
    // Both counts are taken at 1.5 s, well after the only change, so what is added later is idle
    // work.
    const long long ticks = window->graphics().tickCount();
    const long long paints = window->cdgView->paintCount();
    QTest::qWait(400);
    // Nothing more is due: at most a look every 250 ms, and no paint.
    EXPECT_LE(window->graphics().tickCount() - ticks, 3);
    EXPECT_EQ(window->cdgView->paintCount(), paints);
}

// The graphics are found although their extension is in capitals, and song.wav, whose name differs
// only in case and extension, does not take the place of the audio the user named.
TEST_F(CdgSongTest, AudioNamedAloneWithGraphicsBesidePlaysThem) {
    writeTwoColourCdg(path(QStringLiteral("Song.CDG")), 1.0, 2.0);
    const QString audio = writeAudio(path(QStringLiteral("Song.mp3")), 2.0);
    writeAudio(path(QStringLiteral("song.wav")), 2.0);
    const QStringList before = folderListing(dir.path());
    open(audio);
    EXPECT_TRUE(engine->file().endsWith(QStringLiteral("Song.mp3")));
    EXPECT_TRUE(window->cdgView->isVisible());
    EXPECT_TRUE(showsHeardPicture(*window->cdgView, path(QStringLiteral("Song.CDG"))));
    EXPECT_EQ(folderListing(dir.path()), before);
}

TEST_F(CdgSongTest, LyricsFileBesideWinsAndThePlayerSaysWhichItTook) {
    writeTwoColourCdg(path(QStringLiteral("song.cdg")), 1.0, 2.0);
    const QString audio = writeAudio(path(QStringLiteral("song.mp3")), 2.0);
    // A short lyrics file with the same base name as the graphics, so that the audio has two
    // possible companions.
    const std::string lyrics = "MP3\r\nSun\r\n2005\r\nBand\r\nMe\r\n";
    QFile sbt(path(QStringLiteral("song.sbt")));
    ASSERT_TRUE(sbt.open(QIODevice::WriteOnly));
    sbt.write(lyrics.data(), qint64(lyrics.size()));
    sbt.close();
    open(audio);
    // The two views share one place in the window, so the choice shows in which of them is
    // visible.
    EXPECT_FALSE(window->cdgView->isVisible());
    EXPECT_TRUE(window->lblLyrics->isVisible());
    EXPECT_EQ(window->wmpPlayer->messageText().toStdString(),
              "song.mp3 has both song.sbt and song.cdg beside it; the player shows the lyrics file song.sbt.");
}

TEST_F(CdgSongTest, GraphicsWithSeveralAudioFilesTakeTheMp3AndSaySo) {
    writeTwoColourCdg(path(QStringLiteral("song.cdg")), 1.0, 2.0);
    writeAudio(path(QStringLiteral("song.wav")), 2.0);
    writeAudio(path(QStringLiteral("SONG.MP3")), 2.0);
    open(path(QStringLiteral("song.cdg")));
    EXPECT_TRUE(engine->file().endsWith(QStringLiteral("SONG.MP3")));
    EXPECT_EQ(window->wmpPlayer->messageText().toStdString(),
              "song.cdg has SONG.MP3, song.wav beside it; the player plays SONG.MP3.");
}

TEST_F(CdgSongTest, ZippedPairPlaysFromAPrivateFolderThatGoesWithTheSong) {
    const TwoColourSong colours = writeTwoColourCdg(elsewhere.filePath(QStringLiteral("Hit.cdg")), 0.5, 2.0);
    writeAudio(elsewhere.filePath(QStringLiteral("Hit.mp3")), 2.0);
    const QString zip = path(QStringLiteral("Hit Song.zip"));
    ASSERT_TRUE(writeZip(zip, {{QStringLiteral("songs/Hit.cdg"), elsewhere.filePath(QStringLiteral("Hit.cdg"))},
                               {QStringLiteral("songs/Hit.mp3"), elsewhere.filePath(QStringLiteral("Hit.mp3"))},
                               {QStringLiteral("readme.txt"), elsewhere.filePath(QStringLiteral("Hit.cdg"))}}));
    // Listed once the zip exists, so that a later difference can only come from playing it.
    const QStringList before = folderListing(dir.path());
    open(zip);
    ASSERT_EQ(engine->playState(), media::kPlaying);
    // Kept now, because the path is needed to look for the file after the song has closed.
    const QString unpackedAudio = engine->file();
    EXPECT_TRUE(unpackedAudio.endsWith(QStringLiteral("/Hit.mp3"))) << unpackedAudio.toStdString();
    EXPECT_FALSE(unpackedAudio.startsWith(dir.path()));
    // The title comes from the zip's name, while the audio keeps its member's name.
    EXPECT_EQ(window->windowTitle(), "Syllabeat - Hit Song");
    // The colour changes at 0.5 s, so 0.05 s is heard with the first border colour and 0.6 s with
    // the second.
    waitUntilHeard(0.05);
    EXPECT_TRUE(showsHeardPicture(*window->cdgView, elsewhere.filePath(QStringLiteral("Hit.cdg"))));
    EXPECT_EQ(window->cdgView->borderColour().rgb(), colours.first);
    waitUntilHeard(0.6);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->cdgView->borderColour().rgb(), colours.second);
    EXPECT_EQ(folderListing(dir.path()), before);
    EXPECT_TRUE(QFile::exists(unpackedAudio));

    // Another song closes this one: its folder goes.
    window->cmdStop->click();
    window->txtFile->clear();
    // No such file is written by this test; naming it is enough to close the zipped song.
    QTest::keyClicks(window->txtFile, path(QStringLiteral("other.sbt")));
    EXPECT_FALSE(QFile::exists(unpackedAudio));
    EXPECT_FALSE(window->cdgView->isVisible());
}

TEST_F(CdgSongTest, ZipIsUnpackedOnceForItsTitleAndItsPlay) {
    writeTwoColourCdg(elsewhere.filePath(QStringLiteral("Hit.cdg")), 0.5, 2.0);
    writeAudio(elsewhere.filePath(QStringLiteral("Hit.mp3")), 2.0);
    const QString zip = path(QStringLiteral("Hit.zip"));
    ASSERT_TRUE(writeZip(zip, {{QStringLiteral("Hit.cdg"), elsewhere.filePath(QStringLiteral("Hit.cdg"))},
                               {QStringLiteral("Hit.mp3"), elsewhere.filePath(QStringLiteral("Hit.mp3"))}}));
    // The player's temporary folders go into a folder of this test's own.
    QTemporaryDir temp;
    // Qt takes its temporary folder from TMPDIR on Unix. The former value is put back before the
    // first assertion that could end the test, so a failure does not leave later tests in a folder
    // that has been removed.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    window->txtFile->clear();
    // Typed here and not through open(), so that the folder can be listed between loading the
    // title and clicking Play.
    QTest::keyClicks(window->txtFile, zip);  // the title is loaded
    const QStringList afterTitle = folderListing(temp.path());
    window->cmdStart->click();
    const QStringList afterPlay = folderListing(temp.path());
    qputenv("TMPDIR", tmpdir);
    // One entry after the title proves that the zip was unpacked by then; the same entry after
    // Play proves that it was not unpacked again.
    ASSERT_EQ(afterTitle.size(), 1);
    EXPECT_EQ(afterPlay, afterTitle);  // the same folder, not a second one
    ASSERT_EQ(engine->playState(), media::kPlaying);
    EXPECT_EQ(engine->file(), QDir(temp.filePath(afterTitle.front())).filePath(QStringLiteral("Hit.mp3")));
    waitUntilHeard(0.05);
    EXPECT_TRUE(showsHeardPicture(*window->cdgView, elsewhere.filePath(QStringLiteral("Hit.cdg"))));
}

// Compares the address of the graphics object and its count of decoded packets before and after
// Play, then rewrites the file to see that the kept graphics are not used for changed content.
TEST_F(CdgSongTest, GraphicsReadForTheTitleAreThoseThatPlay) {
    const QString cdg = path(QStringLiteral("Hit.cdg"));
    writeTwoColourCdg(cdg, 0.5, 2.0);
    writeAudio(path(QStringLiteral("Hit.mp3")), 2.0);
    window->txtFile->clear();
    QTest::keyClicks(window->txtFile, cdg);
    EXPECT_EQ(window->windowTitle(), "Syllabeat - Hit");
    EXPECT_TRUE(window->cdgView->isVisible());
    // The graphics may arrive after the title, so the test waits for them before keeping the
    // pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->graphics().hasGraphics(); }, 5000));
    const media::CdgGraphics* read = window->graphics().graphics();
    const long long decoded = read->packetsDecoded();

    window->cmdStart->click();
    ASSERT_EQ(engine->playState(), media::kPlaying);
    EXPECT_EQ(window->graphics().graphics(), read);  // not read a second time
    // Allows two seconds' worth of packets, the length of the whole song, for the decoding that
    // playing itself needs.
    EXPECT_LE(window->graphics().graphics()->packetsDecoded(), decoded + 2 * media::CdgGraphics::kPacketsPerSecond);
    waitUntilHeard(0.05);
    EXPECT_TRUE(showsHeardPicture(*window->cdgView, cdg));

    // Changed on disk since: read again.
    window->cmdStop->click();
    // Naming another song closes this one, so the file is rewritten while the player is not
    // showing it.
    window->txtFile->clear();
    QTest::keyClicks(window->txtFile, path(QStringLiteral("other.sbt")));
    writeTwoColourCdg(cdg, 0.25, 2.0);
    {
        QFile changed(cdg);
        ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
        // The new file has the same length in seconds as the old and is written moments later;
        // moving its time 5 s ahead makes the change plain however coarsely the file system keeps
        // times.
        ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    open(cdg);
    ASSERT_EQ(engine->playState(), media::kPlaying);
    // At 0.3 s the new file has changed colour (at 0.25 s) and the old one would not have (0.5 s).
    // Even the earliest time tried, about 0.26 s, is after the new change, so old graphics cannot
    // match.
    waitUntilHeard(0.3);
    EXPECT_TRUE(showsHeardPicture(*window->cdgView, cdg));
}

// The audio lasts 3 s and the graphics 2 s, so the 0:03 waited for can only be the audio's length.
TEST_F(CdgSongTest, AZipsLengthShowsOnceItsAudioIsUnpacked) {
    writeTwoColourCdg(elsewhere.filePath(QStringLiteral("Hit.cdg")), 0.5, 2.0);
    writeAudio(elsewhere.filePath(QStringLiteral("Hit.mp3")), 3.0);
    const QString zip = path(QStringLiteral("Hit.zip"));
    ASSERT_TRUE(writeZip(zip, {{QStringLiteral("Hit.cdg"), elsewhere.filePath(QStringLiteral("Hit.cdg"))},
                               {QStringLiteral("Hit.mp3"), elsewhere.filePath(QStringLiteral("Hit.mp3"))}}));
    auto* total = window->wmpPlayer->findChild<QLabel*>(QStringLiteral("lblTotal"));
    ASSERT_NE(total, nullptr);

    window->txtFile->clear();
    QTest::keyClicks(window->txtFile, zip);
    EXPECT_EQ(window->windowTitle(), "Syllabeat - Hit");
    EXPECT_TRUE(window->cdgView->isVisible());
    // The title and the picture are checked at once, but the length may come later and is waited
    // for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return total->text() == QStringLiteral("0:03"); }, 5000))
        << total->text().toStdString();
    EXPECT_TRUE(engine->file().isEmpty());  // read, not set: nothing plays before Play
}

TEST_F(CdgSongTest, AZipWhoseAudioIsDamagedShowsItsPicturesAndSaysSoAtPlay) {
    writeTwoColourCdg(elsewhere.filePath(QStringLiteral("Hit.cdg")), 0.5, 2.0);
    writeAudio(elsewhere.filePath(QStringLiteral("Hit.mp3")), 2.0);
    const QString zip = path(QStringLiteral("Hit.zip"));
    ASSERT_TRUE(writeZip(zip, {{QStringLiteral("Hit.cdg"), elsewhere.filePath(QStringLiteral("Hit.cdg"))},
                               {QStringLiteral("Hit.mp3"), elsewhere.filePath(QStringLiteral("Hit.mp3"))}}));
    // Bytes in the middle of the audio member's data are spoilt, as a bad download spoils them.
    QFile file(zip);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The first place the name occurs is in the header in front of the member's data; the zip's
    // directory repeats it near the end of the file.
    const qsizetype audioHeader = bytes.indexOf("Hit.mp3");
    ASSERT_GT(audioHeader, 0);
    // A third of the way from that header to the end: with the name at 100 in a file of 90100
    // bytes, the damage starts at 30100.
    const qsizetype middle = audioHeader + (bytes.size() - audioHeader) / 3;
    // XOR with a value other than zero changes each of the 64 bytes, and the file keeps its
    // length, so the zip's directory still points to the right places.
    for (qsizetype i = middle; i < middle + 64; ++i) bytes[i] = char(bytes[i] ^ 0x5a);
    // readAll() left the position at the end; without going back, the bytes would be appended.
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    // Closed so that the damaged bytes are on disk before the player reads them.
    file.close();

    open(zip);
    EXPECT_EQ(window->windowTitle(), "Syllabeat - Hit");
    // The title still loads, but Play starts nothing and the button goes on offering Play.
    EXPECT_NE(engine->playState(), media::kPlaying);
    EXPECT_EQ(window->cmdStart->text(), QStringLiteral("&Play"));
    const QString message = window->wmpPlayer->messageText();
    EXPECT_TRUE(message.startsWith(QStringLiteral("The zip Hit.zip is damaged"))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("Nothing was played."))) << message.toStdString();
}

// The members pair a name inside the zip with a file on disk, so two generated files serve for
// every name. In none.zip the names a and b do not match, which leaves no pair; in two.zip both a
// and b have graphics and audio.
TEST_F(CdgSongTest, ZipsWithoutOneSongAreRefusedInPlainWords) {
    writeTwoColourCdg(elsewhere.filePath(QStringLiteral("a.cdg")), 0.5, 1.0);
    writeAudio(elsewhere.filePath(QStringLiteral("a.mp3")), 1.0);
    const auto file = [this](const char* name) { return elsewhere.filePath(QString::fromLatin1(name)); };
    struct Case {
        const char* zip;
        std::vector<std::pair<QString, QString>> members;
        const char* message;
    } cases[] = {
        {"none.zip",
         {{QStringLiteral("a.cdg"), file("a.cdg")}, {QStringLiteral("b.mp3"), file("a.mp3")}},
         "none.zip holds no MP3+CDG song (a .cdg file and an audio file of the same name). Nothing was played; "
         "choose another file."},
        {"two.zip",
         {{QStringLiteral("a.cdg"), file("a.cdg")},
          {QStringLiteral("a.mp3"), file("a.mp3")},
          {QStringLiteral("b.cdg"), file("a.cdg")},
          {QStringLiteral("b.wav"), file("a.mp3")}},
         "two.zip holds 2 MP3+CDG songs (a.cdg, b.cdg); the player opens a zip with one song only. Nothing was "
         "played; unzip the song you want and open its .cdg file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zip);
        const QString zip = path(QString::fromLatin1(c.zip));
        ASSERT_TRUE(writeZip(zip, c.members));
        // Taken after the zip is written, so a refused zip must leave the folder just as the test
        // prepared it.
        const QStringList before = folderListing(dir.path());
        open(zip);
        EXPECT_NE(engine->playState(), media::kPlaying);
        EXPECT_EQ(window->cmdStart->text(), "&Play");
        EXPECT_EQ(window->wmpPlayer->messageText().toStdString(), c.message);
        EXPECT_EQ(folderListing(dir.path()), before);
    }
}

// Two kinds of damage in one file, a tile that cannot be drawn and an end cut short, have to be
// reported in a single message while the song plays on.
TEST_F(CdgSongTest, DamagedGraphicsShowWhatTheyCanAndSayWhatIsDamaged) {
    syllabeat::testing::CdgWriter writer = media::testing::everyInstruction();
    // This is the packet the message places at 0:00.8.
    writer.at(0.8).tile(30, 2, 1, 2, media::testing::stripes(1, 2));
    const QString cdg = path(QStringLiteral("song.cdg"));
    ASSERT_TRUE(writer.write(cdg, 30));
    writeAudio(path(QStringLiteral("song.mp3")), 4.5);
    const QStringList before = folderListing(dir.path());
    open(cdg);
    ASSERT_EQ(engine->playState(), media::kPlaying);
    EXPECT_EQ(window->wmpPlayer->messageText().toStdString(),
              "The CD+G graphics are damaged: 1 packet at 0:00.8 could not be drawn; the file is cut short at "
              "0:03.9; the pictures around them are shown.");
    // Far enough past 0.8 s that even the earliest time compared comes after the bad packet, so
    // the match shows that drawing went on correctly from there.
    waitUntilHeard(1.1);
    EXPECT_TRUE(showsHeardPicture(*window->cdgView, cdg));
    EXPECT_EQ(folderListing(dir.path()), before);
}

// The file suggested in the message is formed from the name of the graphics, so alone.cdg leads to
// alone.mp3.
TEST_F(CdgSongTest, GraphicsWithoutAudioSayWhatIsMissing) {
    writeTwoColourCdg(path(QStringLiteral("alone.cdg")), 0.5, 1.0);
    open(path(QStringLiteral("alone.cdg")));
    EXPECT_NE(engine->playState(), media::kPlaying);
    EXPECT_EQ(window->wmpPlayer->messageText().toStdString(),
              "alone.cdg has no audio file of the same name beside it (such as alone.mp3). Nothing was played; put "
              "the song's audio beside it.");
}

}  // namespace
}  // namespace syllabeat::testing
