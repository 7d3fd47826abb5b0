// The vocal guide in the player: an UltraStar song that names its instrumental and its vocals
// opens on the instrumental, Ctrl+G (from the player, wherever its focus is, and from full
// screen) switches the engine to the vocals and back, and a song without both says which file
// is missing.
#include <QApplication>
#include <QTest>

#include "player/slider_ranges.h"
#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

std::string ultraStar(const std::string& title, const std::string& headers) {
    return "#TITLE:" + title + "\n#ARTIST:Band\n" + headers + "#BPM:300\n#GAP:0\n: 0 2 5 One\n: 3 2 5  take\nE\n";
}

class PlayerGuideTest : public PlayerWindowTest {
protected:
    void SetUp() override {
        PlayerWindowTest::SetUp();
        showActive();
    }
    // A song named song.txt with its mix, its instrumental and (unless left out) its vocals.
    QString writeGuideSong(const QString& name, bool withVocals = true) {
        const std::string stem = QFileInfo(name).completeBaseName().toStdString();
        for (const std::string& file : {stem + ".mp3", stem + " [instr].mp3"})
            writeBytes(QString::fromStdString(file), "audio");
        if (withVocals) writeBytes(QString::fromStdString(stem + " [vocals].mp3"), "audio");
        return writeBytes(name, ultraStar(stem, "#MP3:" + stem + ".mp3\n#VOCALS:" + stem +
                                                    " [vocals].mp3\n#INSTRUMENTAL:" + stem + " [instr].mp3\n"));
    }
    // Types the name into the file box, as a user does, and clicks Play.
    void open(const QString& name) {
        window->txtFile->clear();
        window->txtFile->setFocus();
        QTest::keyClicks(window->txtFile, name);
        clickPlay();
    }
    void pressGuideKey(QWidget* at) { QTest::keyClick(at, Qt::Key_G, Qt::ControlModifier); }
    QString lastGuideCall() const {
        for (auto call = player.calls().crbegin(); call != player.calls().crend(); ++call)
            if (call->startsWith(QLatin1String("setGuideHeard"))) return *call;
        return {};
    }
};

TEST_F(PlayerGuideTest, TheInstrumentalPlaysAndCtrlGSwitchesToTheVocalsAndBack) {
    const QString song = writeGuideSong(QStringLiteral("two.txt"));
    open(song);
    EXPECT_TRUE(player.calls().contains(QStringLiteral("setFile ") + path(QStringLiteral("two [instr].mp3"))))
        << player.calls().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(player.guideFile(), path(QStringLiteral("two [vocals].mp3")));
    EXPECT_EQ(player.playState(), media::kPlaying);
    EXPECT_FALSE(player.guideHeard());
    EXPECT_TRUE(window->sliGuide->isEnabled());
    EXPECT_EQ(window->sliGuide->value(), player::kGuideInstrumental);
    EXPECT_TRUE(window->sliGuide->toolTip().startsWith(QStringLiteral("Instrumental\n")))
        << window->sliGuide->toolTip().toStdString();

    // From the lyrics, where Play leaves the keys, and from the file box, which keeps its text.
    struct Press {
        QWidget* at;
        bool heard;
        const char* said;
    };
    const Press presses[] = {{window->lblLyrics, true, "Vocal guide"},
                             {window->lblLyrics, false, "Instrumental"},
                             {window->txtFile, true, "Vocal guide"}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.said);
        p.at->setFocus();
        pressGuideKey(p.at);
        EXPECT_EQ(player.guideHeard(), p.heard);
        EXPECT_EQ(lastGuideCall(), QStringLiteral("setGuideHeard %1").arg(p.heard ? 1 : 0));
        EXPECT_EQ(window->sliGuide->value(), p.heard ? player::kGuideVocals : player::kGuideInstrumental);
        EXPECT_EQ(window->wmpPlayer->lineText(), QString::fromUtf8(p.said));
        EXPECT_TRUE(window->sliGuide->toolTip().startsWith(QString::fromUtf8(p.said) + QLatin1Char('\n')));
    }
    EXPECT_EQ(window->txtFile->text(), song);
    EXPECT_EQ(player.playState(), media::kPlaying) << "the key stopped the song";

    // Stop and Play again: the same song goes on with the vocals.
    window->cmdStop->click();
    player.clearCalls();
    clickPlay();
    EXPECT_TRUE(player.guideHeard());
    EXPECT_TRUE(player.calls().contains(QStringLiteral("setGuideHeard 1")));

    // Another song opens on its instrumental.
    open(writeGuideSong(QStringLiteral("other.txt")));
    EXPECT_EQ(player.guideFile(), path(QStringLiteral("other [vocals].mp3")));
    EXPECT_FALSE(player.guideHeard());
    EXPECT_EQ(window->sliGuide->value(), player::kGuideInstrumental);
}

TEST_F(PlayerGuideTest, CtrlGInFullScreenSwitchesTheGuide) {
    open(writeGuideSong(QStringLiteral("two.txt")));
    window->cmdFullScreen->click();
    player::FullScreenWindow& full = window->fullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &full; }, 2000));
    pressGuideKey(full.lblFullLyrics);
    EXPECT_TRUE(player.guideHeard());
    EXPECT_EQ(window->sliGuide->value(), player::kGuideVocals);
    EXPECT_TRUE(full.isVisible()) << "the key left full screen";
    pressGuideKey(full.lblFullLyrics);
    EXPECT_FALSE(player.guideHeard());
}

TEST_F(PlayerGuideTest, ASongWithoutItsVocalsPlaysTheInstrumentalAndSaysWhichFileIsMissing) {
    open(writeGuideSong(QStringLiteral("two.txt"), false));
    EXPECT_TRUE(player.calls().contains(QStringLiteral("setFile ") + path(QStringLiteral("two [instr].mp3"))));
    EXPECT_EQ(countCalls("setGuideFile"), 0);
    EXPECT_FALSE(window->sliGuide->isEnabled());
    const QString tip = window->sliGuide->toolTip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("The vocal guide two [vocals].mp3 that two.txt names was not found")))
        << tip.toStdString();
    player.clearCalls();
    pressGuideKey(window->lblLyrics);
    EXPECT_EQ(countCalls("setGuideHeard 1"), 0);
    EXPECT_FALSE(player.guideHeard());
    EXPECT_TRUE(window->wmpPlayer->lineText().startsWith(QStringLiteral("The vocal guide two [vocals].mp3")));
    // The disabled slider still goes round: Ctrl+right click on it shows the offset slider.
    window->sliVocals->hide();
    window->sliGuide->show();
    const QPoint centre = window->sliGuide->geometry().center();
    QMouseEvent press(QEvent::MouseButtonPress, window->sliGuide->mapFromParent(centre), window->mapToGlobal(centre),
                      Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
    QApplication::sendEvent(window->sliGuide, &press);
    EXPECT_TRUE(window->sliCorrect->isVisible());
    EXPECT_FALSE(window->sliGuide->isVisible());
}

}  // namespace
}  // namespace syllabeat::testing
