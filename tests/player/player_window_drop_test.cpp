// Songs dropped on the player's window from a file manager.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "player_window_fixture.h"

namespace syllabeat::testing {
namespace {

// Sends Qt drag events straight to a widget of the window and checks what the window then shows.
// urls() builds the dragged data, and drop() first asks dragAccepted(), which sends the enter
// event, and goes on to the drop event only when that was accepted. The tests read the result from
// the file box, the song name, the lyrics and the calls the fake player recorded. The events keep
// a bare pointer to the data, so each test holds it until its checks are done.
class PlayerDropTest : public PlayerWindowTest {
protected:
    static std::unique_ptr<QMimeData> urls(const QList<QUrl>& list) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(list);
        // File managers send the names as text too, which a line edit would insert.
        QStringList texts;
        for (const QUrl& url : list) texts << url.toString();
        data->setText(texts.join(QLatin1Char('\n')));
        return data;
    }
    // What a drag over the widget is told: whether it may drop there.
    static bool dragAccepted(QWidget* target, const QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        return enter.isAccepted();
    }
    static bool drop(QWidget* target, const QMimeData& data) {
        // Qt delivers a drop to the widget that accepted the drag's enter event, so the enter
        // event has to be sent first.
        if (!dragAccepted(target, data)) return false;
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
    // Where a drop on the lyrics lands: the text box's viewport.
    QWidget* lyricsArea() const { return window->lblLyrics->viewport(); }
};

TEST_F(PlayerDropTest, ASongDroppedOnTheFileBoxOpensItAndLeavesNoAddressInTheBox) {
    const QString song = writeLyrics(QStringLiteral("dropped.sbt"), SongFile{.songname = "Dropped"});
    const auto data = urls({QUrl::fromLocalFile(song)});

    ASSERT_TRUE(drop(window->txtFile, *data));
    EXPECT_EQ(window->txtFile->text(), song);
    EXPECT_EQ(window->lblSongname->text(), QStringLiteral("Dropped"));
    // rfind with position 0 can match only at the very start, so a result of 0 means the lyrics
    // begin with "Hello".
    EXPECT_EQ(lyricsShown().rfind("Hello", 0), 0u) << lyricsShown();
}

TEST_F(PlayerDropTest, ASongDroppedOnTheLyricsWhilePlayingStopsAndShowsIt) {
    setFileBox(writeLyrics(QStringLiteral("first.sbt")));
    // Shares its stem with first.sbt, so Play finds audio and the drop really meets a playing
    // song.
    writeBytes(QStringLiteral("first.mp3"), "audio");
    clickPlay();
    ASSERT_EQ(window->cmdStart->text(), QStringLiteral("&Pause"));
    const QString second = writeLyrics(QStringLiteral("second.sbt"), SongFile{.songname = "Second"});
    const auto data = urls({QUrl::fromLocalFile(second)});

    ASSERT_TRUE(drop(lyricsArea(), *data));
    EXPECT_EQ(window->lblSongname->text(), QStringLiteral("Second"));
    EXPECT_EQ(window->cmdStart->text(), QStringLiteral("&Play"));
    // At least one, since the test asks that playback was stopped and not how many stop calls that
    // took.
    EXPECT_GE(countCalls("stop"), 1);
}

TEST_F(PlayerDropTest, OfSeveralFilesTheFirstSongIsTaken) {
    const QString notes = writeBytes(QStringLiteral("notes.pdf"), "%PDF");
    const QString song = writeLyrics(QStringLiteral("b.sbt"), SongFile{.songname = "B"});
    writeLyrics(QStringLiteral("c.sbt"), SongFile{.songname = "C"});
    // The document comes first and has to be passed over; of the two songs after it the earlier in
    // the list, b.sbt, wins.
    const auto data = urls({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(song), QUrl::fromLocalFile(path("c.sbt"))});

    ASSERT_TRUE(drop(window->cmdStart, *data));
    EXPECT_EQ(window->lblSongname->text(), QStringLiteral("B"));
}

struct RefusedDrop {
    const char* what;
    QList<QUrl> urls;
};

TEST_F(PlayerDropTest, WhatIsNoSongCannotBeDroppedAndChangesNothing) {
    setFileBox(writeLyrics(QStringLiteral("kept.sbt"), SongFile{.songname = "Kept"}));
    // The web address ends in .sbt, so a song's type alone does not admit it: the address must
    // also name a local file.
    const std::vector<RefusedDrop> cases = {
        {"a document", {QUrl::fromLocalFile(writeBytes(QStringLiteral("letter.odt"), "PK"))}},
        {"a web address", {QUrl(QStringLiteral("https://example.invalid/song.sbt"))}},
        {"a folder's name without a song type", {QUrl::fromLocalFile(dir.path())}},
        {"nothing", {}},
    };
    for (const RefusedDrop& c : cases) {
        const auto data = urls(c.urls);
        for (QWidget* target :
             {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(window->txtFile), lyricsArea()}) {
            EXPECT_FALSE(dragAccepted(target, *data)) << c.what << " over " << target->metaObject()->className();
            // drop() ends at the refused enter event, so no drop event is sent here and the checks
            // below cover what the enter events alone might have changed.
            EXPECT_FALSE(drop(target, *data)) << c.what;
        }
        EXPECT_EQ(window->txtFile->text(), path(QStringLiteral("kept.sbt"))) << c.what;
        EXPECT_EQ(window->lblSongname->text(), QStringLiteral("Kept")) << c.what;
    }
}

TEST_F(PlayerDropTest, ASongDroppedOnFullScreenOpensIt) {
    player::FullScreenWindow& full = window->fullScreen();
    const QString song = writeLyrics(QStringLiteral("big.sbt"), SongFile{.songname = "Big"});
    const auto data = urls({QUrl::fromLocalFile(song)});

    // The drop goes to the full screen window, yet the song must appear in the player's window as
    // well.
    ASSERT_TRUE(drop(&full, *data));
    EXPECT_EQ(window->lblSongname->text(), QStringLiteral("Big"));
    EXPECT_EQ(full.lblFullLyrics->lyricsText(), lyricsShown());
    EXPECT_EQ(lyricsShown().rfind("Hello", 0), 0u);
}

}  // namespace
}  // namespace syllabeat::testing
