// The sung colouring in both lyrics boxes, driven by the event loop from the fake clock.
#include <QAccessible>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

#include "event_count.h"
#include "player/sung_colour_driver.h"
#include "player_window_fixture.h"
#include "ui/sung_colouring.h"

namespace syllabeat::testing {
namespace {

class SungColouringWindowTest : public PlayerWindowTest {
protected:
    void SetUp() override {
        PlayerWindowTest::SetUp();
        showActive();
    }
    void load(const std::vector<SongSyllable>& syllables) {
        SongFile s;
        s.syllables = syllables;
        setFileBox(writeLyrics("song.sbt", s));
    }
    static bool sungIs(const ui::LyricsBox& box, long start, long length, double fraction) {
        const ui::LyricsBox::Sung& sung = box.sung();
        return sung.start == start && sung.length == length && std::abs(sung.fraction - fraction) < 1e-6;
    }
    // The sung colour's share of the ink in the characters [from, to) of the box.
    static double sungShare(ui::LyricsBox& box, long from, long to) {
        QTextCursor cursor(box.document());
        cursor.setPosition(box.documentPosition(from));
        const QRect left = box.cursorRect(cursor);
        cursor.setPosition(box.documentPosition(to));
        const QRect right = box.cursorRect(cursor);
        const QRect chars(left.left() + 1, left.top(), right.left() - left.left() - 2, left.height());
        const QImage image = box.viewport()->grab().toImage();
        const QColor sung = box.sungColours().text;
        int sungInk = 0, otherInk = 0;
        for (int y = chars.top(); y <= chars.bottom(); ++y) {
            for (int x = chars.left(); x <= chars.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int dark = 255 * 3 - qRed(p) - qGreen(p) - qBlue(p);
                if (dark < 250) continue;  // background and the faintest edges
                const bool reddish = qRed(p) - qGreen(p) > sung.red() / 3;
                (reddish ? sungInk : otherInk) += 1;
            }
        }
        return sungInk + otherInk == 0 ? -1.0 : double(sungInk) / (sungInk + otherInk);
    }
    // The same within the selection: the sung colour's pale yellow against the selection's
    // light text, both on its dark background.
    static double selectedSungShare(ui::LyricsBox& box, long from, long to) {
        QTextCursor cursor(box.document());
        cursor.setPosition(box.documentPosition(from));
        const QRect left = box.cursorRect(cursor);
        cursor.setPosition(box.documentPosition(to));
        const QRect right = box.cursorRect(cursor);
        const QRect chars(left.left() + 1, left.top(), right.left() - left.left() - 2, left.height());
        const QImage image = box.viewport()->grab().toImage();
        int sungInk = 0, otherInk = 0;
        for (int y = chars.top(); y <= chars.bottom(); ++y) {
            for (int x = chars.left(); x <= chars.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) < 200 || qGreen(p) < 180) continue;  // the selection's background
                (qBlue(p) < 170 ? sungInk : otherInk) += 1;
            }
        }
        return sungInk + otherInk == 0 ? -1.0 : double(sungInk) / (sungInk + otherInk);
    }
};

const std::vector<SongSyllable> kCount = {{"One ", 1000}, {"two\r\n", 2000}, {"three ", 3000}, {"four", 4000}};

TEST_F(SungColouringWindowTest, BothBoxesShowTheSyllablesSungAndTheShareOfTheCurrentOne) {
    load(kCount);
    window->cmdFullScreen->click();  // plays, and the full-screen box shows the lyrics too
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&full));
    ASSERT_TRUE(QTest::qWaitFor([&] { return full.isActiveWindow(); }, 5000));  // it covers the player
    // The display time is the song's milliseconds plus the 100 ms offset and 100 ms lead.
    struct Case {
        double songSeconds;
        long start;
        long length;
        double fraction;
    };
    const Case cases[] = {
        {0.5, 0, 0, 0.0},      // before the first syllable
        {0.9, 0, 4, 0.1},      // 1100 of "One ", which fills until "two" at 2000
        {1.6, 0, 4, 0.8},      // 1800
        {2.3, 4, 5, 0.5},      // 2500 of "two\r\n" (2000 + 1000)
        {3.85, 15, 4, 0.075},  // 4050 of "four", the last: at its line's pace, 667 ms
    };
    QCoreApplication::processEvents();
    EventCount playerPaints(QEvent::Paint);
    window->lblLyrics->viewport()->installEventFilter(&playerPaints);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songSeconds);
        player.setClock(c.songSeconds);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sungIs(*full.lblFullLyrics, c.start, c.length, c.fraction); }, 5000));
        // Covered by full screen, the player's box is not coloured, nor painted at all, while
        // its selection moves on for a screen reader.
        EXPECT_TRUE(sungIs(*window->lblLyrics, 0, 0, 0.0));
        EXPECT_EQ(window->lblLyrics->selectionStart(), full.lblFullLyrics->selectionStart());
    }
    EXPECT_EQ(playerPaints.count, 0);
    window->lblLyrics->viewport()->removeEventFilter(&playerPaints);
    // At 2.3 s: "One " sung, "two" half, "three " not yet, in full screen and, once it is
    // closed, in the player's box.
    player.setClock(2.3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sungIs(*full.lblFullLyrics, 4, 5, 0.5); }, 5000));
    // The highlight has selected "two" by now: "One " is judged off the selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return full.lblFullLyrics->selectionStart() == 4; }, 5000));
    EXPECT_GT(sungShare(*full.lblFullLyrics, 0, 3), 0.95);
    EXPECT_LT(sungShare(*full.lblFullLyrics, 9, 14), 0.05);
    EXPECT_GE(sungShare(*full.lblFullLyrics, 9, 14), 0.0);  // there is ink to judge
    clickPlay();  // paused: only closing full screen brings the player's box up to date
    full.cmdClose_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 4, 5, 0.5); }, 5000));
    EXPECT_GT(sungShare(*window->lblLyrics, 0, 3), 0.95);
    EXPECT_LT(sungShare(*window->lblLyrics, 9, 14), 0.05);
    EXPECT_GE(sungShare(*window->lblLyrics, 9, 14), 0.0);
}

TEST_F(SungColouringWindowTest, AfterControlPlusTheColourStillSitsOnTheGlyphs) {
    // The places of the syllable being sung are kept from frame to frame; a larger text puts
    // every glyph elsewhere, and the colour must follow them.
    load(kCount);
    window->cmdFullScreen->click();
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    ASSERT_TRUE(QTest::qWaitFor([&] { return full.isActiveWindow(); }, 5000));
    ui::LyricsBox& box = *full.lblFullLyrics;
    player.setClock(2.3);  // "One " sung, "two" half
    ASSERT_TRUE(QTest::qWaitFor([&] { return sungIs(box, 4, 5, 0.5); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.selectionStart() == 4; }, 5000));
    clickPlay();  // paused: the colour holds still while the text grows
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const double points = box.font().pointSizeF();
        QTest::keyClick(&box, Qt::Key_Plus, Qt::ControlModifier);
        ASSERT_GT(box.font().pointSizeF(), points);
        QCoreApplication::processEvents();
        EXPECT_GT(sungShare(box, 0, 3), 0.95);  // "One"
        // "two" is the selection: its sung half is pale yellow on the selection's blue, the
        // rest the selection's own white.
        const double two = selectedSungShare(box, 4, 7);
        EXPECT_GT(two, 0.3);
        EXPECT_LT(two, 0.7);
        EXPECT_LT(sungShare(box, 9, 14), 0.05);  // "three"
        EXPECT_GE(sungShare(box, 9, 14), 0.0);
    }
}

TEST_F(SungColouringWindowTest, ThePlayersBoxCatchesUpWhenItsWindowComesToTheFront) {
    load(kCount);
    window->cmdFullScreen->click();
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    // The application takes a window as active a moment after the platform does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return full.isActiveWindow(); }, 5000));
    player.setClock(2.3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sungIs(*full.lblFullLyrics, 4, 5, 0.5); }, 5000));
    EXPECT_TRUE(sungIs(*window->lblLyrics, 0, 0, 0.0));  // covered: left alone
    clickPlay();                                         // paused, so only the change of window can bring it up to date
    window->activateWindow();                            // full screen stays open, behind the player's window
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 5000));
    EXPECT_TRUE(full.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 4, 5, 0.5); }, 5000));
}

TEST_F(SungColouringWindowTest, FollowsOffsetAndSpeedChangesWhilePaused) {
    load(kCount);
    clickPlay();
    player.setClock(0.9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 0, 4, 0.1); }, 5000));
    clickPlay();  // pause
    ASSERT_EQ(player.playState(), media::kPaused);
    window->sliCorrect->setValue(400);  // 900 + 400 + 100: 400 ms into "One "
    EXPECT_TRUE(sungIs(*window->lblLyrics, 0, 4, 0.4));
    window->sliSpeed->setValue(20);  // the song's own time at any speed: no change
    EXPECT_TRUE(sungIs(*window->lblLyrics, 0, 4, 0.4));
    EXPECT_FALSE(window->sungColouring().ticking());  // paused: nothing ticks
    player.setClock(2.3);
    window->cmdStop->click();  // the fake's stop leaves the clock; a position event resets
    EXPECT_FALSE(window->sungColouring().ticking());
}

TEST_F(SungColouringWindowTest, StopTakesTheSungColourOffTheText) {
    load(kCount);
    window->cmdFullScreen->click();  // plays, and both boxes show the colour
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    full.cmdClose_Click();
    ASSERT_EQ(player.playState(), media::kPlaying);
    player.setClock(2.3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 4, 5, 0.5); }, 5000));
    ASSERT_TRUE(sungIs(*full.lblFullLyrics, 4, 5, 0.5));
    ASSERT_GT(sungShare(*window->lblLyrics, 0, 3), 0.95);
    window->cmdStop->click();
    EXPECT_TRUE(sungIs(*window->lblLyrics, 0, 0, 0.0));
    EXPECT_TRUE(sungIs(*full.lblFullLyrics, 0, 0, 0.0));
    QCoreApplication::processEvents();
    EXPECT_LT(sungShare(*window->lblLyrics, 0, 3), 0.05);
    EXPECT_GE(sungShare(*window->lblLyrics, 0, 3), 0.0);  // there is ink to judge
    EXPECT_FALSE(window->sungColouring().ticking());
    // Played again, the colour comes back from the clock.
    clickPlay();
    player.setClock(2.3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 4, 5, 0.5); }, 5000));
}

TEST_F(SungColouringWindowTest, TheLastSyllableIsFullWhenTheSongEnds) {
    load(kCount);
    player.setDuration(3.9);  // ends at the display time 4100, 100 ms after "four" begins
    clickPlay();
    player.setClock(3.85);  // 4050
    EXPECT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 15, 4, 0.5); }, 5000));
    player.setClock(3.9);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 15, 4, 1.0); }, 5000));
}

TEST_F(SungColouringWindowTest, TicksNoFasterThanAFrameOrAPixelAndNotAtAllOnceFull) {
    // "i " fills over the 1000 ms until the next, a few pixels: a tick for each pixel at most;
    // "wwwwwwww" is wide and long: a tick a frame.
    load({{"i ", 1000}, {"wwwwwwww", 2000}, {"end", 60000}});
    clickPlay();
    struct Case {
        double songSeconds;
        int syllable;
    };
    for (const Case& c : {Case{0.81, 1}, Case{1.81, 2}}) {
        SCOPED_TRACE(c.syllable);
        player.setClock(c.songSeconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->sungColouring().shown().syllable == c.syllable; }, 5000));
        ASSERT_TRUE(window->sungColouring().shown().moving());
        const player::SungPoint& shown = window->sungColouring().shown();
        const double perPixelMs = shown.durationMs / window->lblLyrics->sungWidth();
        const double intervalMs = std::max<double>(player::SungColourDriver::kFrameMs, perPixelMs);
        const long long before = window->sungColouring().tickCount();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(300);
        const long long ticks = window->sungColouring().tickCount() - before;
        EXPECT_GE(ticks, 2);
        EXPECT_LE(ticks, wall.elapsed() / intervalMs + 2);
    }
    // Full long before "end" (at the line's 500 ms a character, at 6000): one shot waits for
    // it, nothing ticks meanwhile.
    player.setClock(6.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->sungColouring().shown().fraction == 1.0; }, 5000));
    const long long ticks = window->sungColouring().tickCount();
    QTest::qWait(150);
    EXPECT_EQ(window->sungColouring().tickCount(), ticks);
}

TEST_F(SungColouringWindowTest, TheSelectionIsLeftAsTheHighlightSetsIt) {
    load(kCount);
    clickPlay();
    player.setClock(2.3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 4, 5, 0.5); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lblLyrics->selectionStart() == 4; }, 5000));
    EXPECT_EQ(window->lblLyrics->selectionLength(), 5);
    EXPECT_EQ(window->lblLyrics->textCursor().selectedText(), "two" + QString(QChar::ParagraphSeparator));
}

TEST_F(SungColouringWindowTest, EachSyllablesColourStartsWithItsSelection) {
    // The selection and the colour of a new syllable change together (one repaint).
    load(kCount);
    std::vector<std::pair<int, int>> selectedAndColoured;  // after each selection of a syllable
    QObject::connect(window->lblLyrics, &ui::LyricsBox::selectionSet, window.get(), [&](long, long length) {
        if (length <= 0) return;
        // Queued: runs once the highlight's step, which ends with the selection, is done.
        QMetaObject::invokeMethod(
            window.get(),
            [&, selected = static_cast<int>(window->Current) - 1] {
                selectedAndColoured.emplace_back(selected, window->sungColouring().shown().syllable);
            },
            Qt::QueuedConnection);
    });
    clickPlay();
    // One syllable at a time, as a song plays (a jump of several is caught up by the
    // highlight one syllable a poll, while the colour goes straight to the clock's).
    int syllable = 0;
    for (const double songSeconds : {0.85, 1.82, 2.81, 3.9}) {
        ++syllable;
        player.setClock(songSeconds);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return selectedAndColoured.size() == static_cast<std::size_t>(syllable); }, 5000));
    }
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    EXPECT_EQ(selectedAndColoured, expected);
}

TEST_F(SungColouringWindowTest, HoldsStillWhileTheEditorIsOpen) {
    load(kCount);
    clickPlay();
    player.setClock(0.9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 0, 4, 0.1); }, 5000));
    window->setEditorOpener([&] {
        // The editor plays its own song through the same component.
        EXPECT_TRUE(player.play().ok());
        player.setClock(2.3);
        const long long ticks = window->sungColouring().tickCount();
        QTest::qWait(100);
        EXPECT_EQ(window->sungColouring().tickCount(), ticks);
        EXPECT_FALSE(window->sungColouring().ticking());
        // Edit stopped the player's song, which took its colour off; the editor's playing
        // leaves the box so.
        EXPECT_TRUE(sungIs(*window->lblLyrics, 0, 0, 0.0));
        return false;
    });
    window->cmdEdit->click();
    // Back in the player, the colour goes on from the clock.
    player.setClock(2.3);
    ASSERT_TRUE(player.play().ok());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sungIs(*window->lblLyrics, 4, 5, 0.5); }, 5000));
}

TEST_F(SungColouringWindowTest, ASyllableLongerThanTheBoxShowsFromItsFirstLetter) {
    // One word of 300 letters, far taller than the player's box once wrapped anywhere.
    load({{std::string(300, 'm'), 1000}, {" end", 20000}});
    window->cmdFullScreen->click();  // plays, in full screen too
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    ASSERT_TRUE(QTest::qWaitFor([&] { return full.isActiveWindow(); }, 5000));
    player.setClock(1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lblLyrics->selectionLength() == 300; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return full.lblFullLyrics->selectionLength() == 300; }, 5000));
    QTest::qWait(2 * ui::LyricsBox::kScrollMs);  // any scroll done
    for (ui::LyricsBox* box : {window->lblLyrics, full.lblFullLyrics}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QTextCursor cursor(box->document());
        const QRect firstLetter = box->cursorRect(cursor);
        EXPECT_TRUE(box->viewport()->rect().contains(firstLetter)) << firstLetter.y();
        EXPECT_GT(box->document()->firstBlock().layout()->lineCount(), 2);
        cursor.setPosition(299);
        EXPECT_GT(box->cursorRect(cursor).top(), firstLetter.bottom());  // wrapped, not scrolled sideways
        EXPECT_EQ(box->horizontalScrollBar()->value(), 0);
    }
}

TEST_F(SungColouringWindowTest, ScreenReadersFindEachLineWhereBothBoxesShowIt) {
    load({{"first ", 1000}, {"line\r\n", 1500}, {"second ", 2000}, {"line", 2500}});
    window->cmdFullScreen->click();
    player::FullScreenWindow& full = *window->fullScreenIfMade();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&full));
    const int second = static_cast<int>(window->lblLyrics->toPlainText().indexOf(QLatin1String("second")));
    for (ui::LyricsBox* box : {window->lblLyrics, full.lblFullLyrics}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
        ASSERT_NE(text, nullptr);
        QTextCursor cursor(box->document());
        cursor.setPosition(second);
        const QPoint shown = box->viewport()->mapToGlobal(box->cursorRect(cursor).topLeft());
        EXPECT_GT(text->characterRect(second).top(), text->characterRect(0).bottom());
        EXPECT_EQ(text->characterRect(second).top(), shown.y());
        EXPECT_NEAR(text->characterRect(second).left(), shown.x(), 1);
    }
}

TEST_F(SungColouringWindowTest, TheSungColoursReadOnBothBoxesBackgrounds) {
    for (ui::LyricsBox* box : {window->lblLyrics, window->fullScreen().lblFullLyrics}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QPalette p = box->palette();
        const ui::SungColours colours = box->sungColours();
        // Normal text's contrast on the background, and apart from the text not yet sung.
        EXPECT_GE(ui::contrastRatio(colours.text, p.color(QPalette::Active, QPalette::Base)), 4.5);
        EXPECT_GE(ui::contrastRatio(colours.text, p.color(QPalette::Active, QPalette::Text)), 2.0);
        // Large text's contrast on the selection.
        EXPECT_GE(ui::contrastRatio(colours.light, p.color(QPalette::Active, QPalette::Highlight)), 2.5);
    }
}

}  // namespace
}  // namespace syllabeat::testing
