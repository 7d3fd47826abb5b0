// The full-screen window: its layout on a screen, opening in the three play states, and
// closing by Escape or a double-click.
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "lyrics/lyrics_file.h"
#include "player/full_screen_layout.h"
#include "player/full_screen_text_size.h"
#include "player_window_fixture.h"
#include "ui/twips.h"

namespace syllabeat::testing {
namespace {

TEST(FullScreenLayout, OnA1024By768Screen) {
    const player::FullScreenLayout layout = player::fullScreenLayout(QRect(0, 0, 1024, 768));
    EXPECT_EQ(layout.window, QRect(0, 0, 1024, 768));  // 15360 × 11520 twips
    EXPECT_EQ(layout.lyrics, ui::twipsRect(120, 0, 15230, 11120));
    EXPECT_EQ(layout.header, ui::twipsRect(0, 11120, 30000, 222));
    EXPECT_EQ(layout.graphics, QRect(0, 0, 1024, layout.header.y()));  // edge to edge, above the bar
    EXPECT_EQ(layout.close, ui::twipsRect(-5000, -5000, 975, 255));
    EXPECT_LT(layout.close.right(), 0);  // never seen
    // A second screen to the right: the window covers that screen.
    EXPECT_EQ(player::fullScreenLayout(QRect(1024, 0, 800, 600)).window, QRect(1024, 0, 800, 600));
}

TEST(FullScreenTextSize, GrowsWithTheScreensHeightAndStepsByATenth) {
    struct Case {
        int heightPx;
        int step;
        double points;
    };
    const Case cases[] = {
        {768, 0, 24.0},
        {1080, 0, 33.75},
        {800, 0, 25.0},
        {600, 0, 18.75},
        {2160, 0, 67.5},
        {768, 1, 26.4},
        {768, -1, 24.0 / 1.1},
        {1080, 2, 40.8375},
        {768, 99, 24.0 * 2.5937424601},
        {768, -99, 24.0 * 0.5644739300537773},
        {0, 0, 24.0},
        {-5, 0, 24.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heightPx) + " px, step " + std::to_string(c.step));
        EXPECT_NEAR(player::fullScreenTextPointSize(c.heightPx, c.step), c.points, 1e-6);
    }
}

class FullScreenTest : public PlayerWindowTest {
protected:
    QString song;
    void SetUp() override {
        PlayerWindowTest::SetUp();
        showActive();
        SongFile s;
        s.syllables = {{"Hel", 800}, {"lo\r\n", 950}, {"world", 1200}};
        song = writeLyrics("demo.sbt", s);
        setFileBox(song);
    }
    player::FullScreenWindow& full() { return window->fullScreen(); }
    // A tool window counts as active with its owner, so wait for the application's view.
    static bool waitActive(QWidget* w) {
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
    }
};

TEST_F(FullScreenTest, MadeOnTheScreenThePlayerIsOnWithItsControls) {
    player::FullScreenWindow& f = full();
    ASSERT_NE(window->screen(), nullptr);
    const QRect screen = window->screen()->geometry();
    EXPECT_EQ(f.geometry(), player::fullScreenLayout(screen).window);
    EXPECT_EQ(f.lblFullLyrics->geometry(), player::fullScreenLayout(screen).lyrics);
    EXPECT_EQ(f.HEADER->geometry(), player::fullScreenLayout(screen).header);
    EXPECT_EQ(f.windowTitle(), "Full screen lyrics display");
    EXPECT_EQ(f.HEADER->text(), "   Press ESC to exit fullscreen mode.");
    EXPECT_EQ(f.cmdClose->text(), "Close");
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.windowFlags() & Qt::Tool);  // not in the task bar
    EXPECT_EQ(f.parentWidget(), window.get());
    EXPECT_EQ(f.lblFullLyrics->font().family(), "Trebuchet MS");
    EXPECT_DOUBLE_EQ(f.lblFullLyrics->font().pointSizeF(), player::fullScreenTextPointSize(screen.height(), 0));
    EXPECT_FALSE(f.lblFullLyrics->font().bold());
    EXPECT_EQ(f.lblFullLyrics->palette().color(QPalette::Base), QColor(255, 255, 220));
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(255, 255, 220));
    EXPECT_EQ(f.HEADER->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(f.HEADER->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(f.lblFullLyrics->frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(f.lblFullLyrics->accessibleName().isEmpty());
}

TEST_F(FullScreenTest, ControlPlusMinusAndZeroResizeTheTextAndAreRemembered) {
    window->cmdFullScreen->click();
    player::FullScreenWindow& f = full();
    ASSERT_TRUE(waitActive(&f));
    const int height = window->screen()->geometry().height();
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    const Case cases[] = {
        {"ctrl plus", Qt::Key_Plus, ctrl, 1},       {"ctrl equals", Qt::Key_Equal, ctrl, 2},
        {"keypad plus", Qt::Key_Plus, keypad, 3},   {"ctrl minus", Qt::Key_Minus, ctrl, 2},
        {"keypad minus", Qt::Key_Minus, keypad, 1}, {"ctrl zero", Qt::Key_0, ctrl, 0},
        {"smaller", Qt::Key_Minus, ctrl, -1},       {"keypad zero", Qt::Key_0, keypad, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(f.lblFullLyrics, c.key, c.modifiers);
        EXPECT_EQ(f.textSizeStep(), c.step);
        EXPECT_DOUBLE_EQ(f.lblFullLyrics->font().pointSizeF(), player::fullScreenTextPointSize(height, c.step));
        EXPECT_EQ(player::storedFullScreenTextStep(), c.step);
    }
    for (int i = 0; i < 30; ++i) f.makeTextLarger();
    EXPECT_EQ(f.textSizeStep(), player::kLargestTextStep);  // held at the largest
    // A new run's window starts at the remembered step.
    f.makeTextSmaller();
    player::PlayerWindow another(player, dialogs, boxes);
    EXPECT_EQ(another.fullScreen().textSizeStep(), player::kLargestTextStep - 1);
    f.resetTextSize();
    EXPECT_EQ(player::storedFullScreenTextStep(), 0);
}

TEST_F(FullScreenTest, WhileStoppedItLoadsAndPlaysTheFileBoxsSong) {
    player.clearCalls();
    window->cmdFullScreen->click();
    EXPECT_TRUE(full().isVisible());
    EXPECT_EQ(window->FullScreenMode, -1);
    EXPECT_EQ(player.calls(), (QStringList{"setFile " + path("demo.MP3"), "play"}));
    EXPECT_TRUE(window->highlight().running());
}

TEST_F(FullScreenTest, WhilePlayingItNeitherRestartsNorTakesTheFocusBack) {
    clickPlay();
    player.clearCalls();
    window->cmdFullScreen->click();
    EXPECT_TRUE(player.calls().isEmpty());
    ASSERT_TRUE(waitActive(&full()));
    EXPECT_EQ(QApplication::focusWidget(), full().lblFullLyrics);
}

TEST_F(FullScreenTest, WhilePausedItResumes) {
    clickPlay();
    clickPlay();
    ASSERT_EQ(player.playState(), media::kPaused);
    player.clearCalls();
    window->cmdFullScreen->click();
    EXPECT_EQ(player.calls(), (QStringList{"play"}));
    EXPECT_EQ(window->cmdStart->text(), "&Pause");
}

TEST_F(FullScreenTest, EscapeClosesKeepsPlayingAndFocusesThePlayersLyrics) {
    clickPlay();
    window->cmdFullScreen->click();
    ASSERT_TRUE(waitActive(&full()));
    player.clearCalls();
    QTest::keyClick(full().lblFullLyrics, Qt::Key_Escape);
    EXPECT_FALSE(full().isVisible());
    EXPECT_EQ(window->FullScreenMode, 0);
    EXPECT_TRUE(player.calls().isEmpty());
    EXPECT_EQ(player.playState(), media::kPlaying);
    EXPECT_EQ(exits, 0);  // the player's own Escape is not pressed
    ASSERT_TRUE(waitActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), window->lblLyrics);
}

TEST_F(FullScreenTest, APointerLeftOverTheLyricsHidesAfterTwoSecondsThePlayersDoesNot) {
    // A singer stands back from the screen; at the player's window the user is working. The
    // test platform puts the pointer over either window, so the box is told where it is.
    const auto pointTo = [](ui::LyricsBox* box, QPoint at) {
        QEnterEvent enter(at, at, box->mapToGlobal(QPointF(at)));
        QApplication::sendEvent(box, &enter);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), box->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &move);
    };
    window->cmdFullScreen->click();
    player::FullScreenWindow& f = full();
    ASSERT_TRUE(waitActive(&f));
    ui::LyricsBox* lyrics = f.lblFullLyrics;
    pointTo(lyrics, QPoint(40, 40));
    EXPECT_TRUE(lyrics->viewport()->hasMouseTracking());  // moves with no button reach it
    QTest::qWait(1500);
    EXPECT_FALSE(lyrics->pointerHidden()) << "hidden before two seconds";
    ASSERT_TRUE(QTest::qWaitFor([&] { return lyrics->pointerHidden(); }, 2000));
    EXPECT_EQ(lyrics->viewport()->cursor().shape(), Qt::BlankCursor);
    pointTo(lyrics, QPoint(60, 50));
    EXPECT_FALSE(lyrics->pointerHidden());

    QTest::keyClick(lyrics, Qt::Key_Escape);
    ASSERT_TRUE(waitActive(window.get()));
    pointTo(window->lblLyrics, QPoint(20, 20));
    QTest::qWait(2500);
    EXPECT_FALSE(window->lblLyrics->pointerHidden());
    EXPECT_EQ(window->lblLyrics->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FullScreenTest, DoubleClickOnTheBackgroundTheLyricsOrTheBarCloses) {
    struct Case {
        const char* name;
        QWidget* target;
        QPoint at;
    };
    player::FullScreenWindow& f = full();
    const Case cases[] = {
        {"background", &f, QPoint(f.lblFullLyrics->x() - 3, 5)},
        {"lyrics", f.lblFullLyrics->viewport(), QPoint(10, 10)},
        {"bar", f.HEADER, QPoint(10, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->cmdFullScreen->click();
        ASSERT_TRUE(f.isVisible());
        QTest::mouseDClick(c.target, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(window->FullScreenMode, 0);
    }
}

TEST_F(FullScreenTest, ClosedByTheWindowSystemItIsHiddenNotDestroyed) {
    window->cmdFullScreen->click();
    QPointer<player::FullScreenWindow> f(&full());
    f->close();
    ASSERT_FALSE(f.isNull());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(window->FullScreenMode, 0);
    EXPECT_EQ(f->lblFullLyrics->lyricsText(), "Hello\r\nworld");
}

TEST_F(FullScreenTest, ReopenedItShowsItsTextAndLastSelectionUntilTheNextPass) {
    window->cmdFullScreen->click();  // loads and plays
    player.setClock(0.8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return full().lblFullLyrics->selectionLength() == 3; }, 2000));
    full().cmdClose_Click();
    player.setClock(0.9);  // "lo" is selected in the player only
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lblLyrics->selectionStart() == 3; }, 2000));
    EXPECT_EQ(full().lblFullLyrics->selectionStart(), 0);
    EXPECT_EQ(full().lblFullLyrics->selectionLength(), 3);
    window->cmdFullScreen->click();  // playing: no restart
    EXPECT_EQ(full().lblFullLyrics->lyricsText(), "Hello\r\nworld");
    EXPECT_EQ(full().lblFullLyrics->selectionLength(), 3);  // kept until the next syllable
    player.setClock(1.1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return full().lblFullLyrics->selectionStart() == 7; }, 2000));
    EXPECT_EQ(full().lblFullLyrics->selectionLength(), 5);
}

TEST_F(FullScreenTest, AChineseLineWrapsBetweenCharactersALatinOneBetweenWords) {
    // Forty characters, written as the editor cuts Chinese: a syllable each; then a Latin line.
    const QString chinese = QStringLiteral(
        "我们一起唱歌吧月亮代表我的心你问我"
        "爱你有多深我的情也真我的爱也真轻轻"
        "的一个吻已经");
    ASSERT_EQ(chinese.size(), 40);
    const std::string latin =
        "sing along with all the words of this long line, on and on and on, to the very end "
        "of the song and then sing it all again";
    lyrics::Sylls table;
    int slot = 1;
    const auto add = [&](const std::string& text) {
        table.SetText(slot, lyrics::SlotValue::fromText(text));
        table.SetTime(slot, lyrics::SlotValue::fromNumber(500.0 * slot));
        ++slot;
    };
    for (int i = 0; i < chinese.size(); ++i) add(chinese.mid(i, 1).toStdString() + (i == 39 ? "\r\n" : ""));
    add(latin);
    const lyrics::WriteReport report = lyrics::WriteLyricsFile(path(QStringLiteral("song.mp3")).toStdString(), false,
                                                               {"", "Song", "2024", "Me", "Me"}, table, slot - 1);
    ASSERT_TRUE(report.ok());
    setFileBox(QString::fromStdString(report.fileName));
    window->cmdFullScreen->click();
    ASSERT_TRUE(waitActive(&full()));
    ui::LyricsBox& box = *full().lblFullLyrics;
    ASSERT_EQ(box.document()->blockCount(), 2);
    const double width = box.viewport()->width();
    const QTextBlock han = box.document()->begin();
    ASSERT_EQ(han.text(), chinese);
    box.document()->documentLayout()->blockBoundingRect(han);  // laid out when first needed
    const QTextLayout* hanLayout = han.layout();
    ASSERT_GE(hanLayout->lineCount(), 2);  // too long for one line at full screen's size
    const double character = QFontMetricsF(box.font()).horizontalAdvance(chinese.at(0));
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, chinese);
    for (int i = 0; i < hanLayout->lineCount(); ++i) {
        SCOPED_TRACE("Chinese row " + std::to_string(i));
        const QTextLine row = hanLayout->lineAt(i);
        clusters.setPosition(row.textStart());
        EXPECT_TRUE(clusters.isAtBoundary());
        clusters.setPosition(row.textStart() + row.textLength());
        EXPECT_TRUE(clusters.isAtBoundary());
        const QRectF rect = row.naturalTextRect();
        EXPECT_NEAR(rect.center().x(), width / 2.0, 3.0);
        if (i + 1 < hanLayout->lineCount()) {
            EXPECT_GT(rect.width(), width - character);
        }
    }
    const QTextBlock words = han.next();
    box.document()->documentLayout()->blockBoundingRect(words);
    const QTextLayout* wordsLayout = words.layout();
    ASSERT_GE(wordsLayout->lineCount(), 2);
    for (int i = 0; i < wordsLayout->lineCount(); ++i) {
        SCOPED_TRACE("Latin row " + std::to_string(i));
        const QTextLine row = wordsLayout->lineAt(i);
        EXPECT_NEAR(row.naturalTextRect().center().x(), width / 2.0, 3.0);
        if (i + 1 < wordsLayout->lineCount()) {
            EXPECT_EQ(words.text().at(row.textStart() + row.textLength() - 1), QLatin1Char(' '));  // no word cut
        }
    }
}

}  // namespace
}  // namespace syllabeat::testing
