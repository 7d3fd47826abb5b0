// The song library window on a real library: opened from the player, a folder added and
// scanned in the background, search as the host types, the queue with two singers in their
// rotation and the host's overrides.
#include <QAbstractItemModel>
#include <QCompleter>

#include "night_fixture.h"

namespace syllabeat::testing {
namespace {

TEST_F(NightTest, SongsAndCtrlLOpenTheSongLibraryBesideThePlayer) {
    ASSERT_NE(player->cmdSongs, nullptr);
    EXPECT_EQ(player->cmdSongs->accessibleName(), "Songs");
    EXPECT_TRUE(player->cmdSongs->isVisible());
    player->cmdSongs->click();
    night::LibraryWindow* window = night->libraryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Song library");
    EXPECT_GT(window->x(), player->x());  // beside it, not over it
    window->hide();
    openLibrary();
    EXPECT_TRUE(window->isVisible());

    // Every control a screen reader may land on has a name.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window)) continue;
        if (control->parentWidget() != nullptr && control->parentWidget()->inherits("QAbstractScrollArea")) continue;
        if (control->parentWidget() != nullptr &&
            (control->parentWidget()->inherits("QAbstractSpinBox") || control->parentWidget()->inherits("QComboBox")))
            continue;
        if (control->inherits("QScrollBar") || control->inherits("QHeaderView") || control->inherits("QToolButton"))
            continue;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
    }
}

struct SearchCase {
    const char* typed;
    std::vector<const char*> titles;  // in any order
};

TEST_F(NightTest, TheResultsFollowEachKeyTheHostTypes) {
    night::LibraryWindow& window = openLibrary();
    addSongFolder(window);
    EXPECT_TRUE(window.lstFolders->item(0)->text().contains(songs.path()));

    const SearchCase cases[] = {
        {"lov", {"Love Me Do", "Lovely Day"}},
        {"lovely", {"Lovely Day"}},
        {"beatles", {"Love Me Do", "Yellow Submarine"}},
        {"abba wat", {"Waterloo"}},
        {"zzz", {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.typed);
        typeSearch(window, QString::fromLatin1(c.typed));
        // No waiting: the answer is in the list once the key has been handled.
        QStringList shown;
        for (int row = 0; row < window.results().rowCount(); ++row)
            shown << window.results().data(window.results().index(row, night::SongResultsModel::Title)).toString();
        QStringList expected;
        for (const char* title : c.titles) expected << QString::fromLatin1(title);
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
    typeSearch(window, "waterloo");
    const QAbstractItemModel& model = window.results();
    EXPECT_EQ(model.data(model.index(0, night::SongResultsModel::Artist)).toString(), "ABBA");
    EXPECT_EQ(model.data(model.index(0, night::SongResultsModel::Format)).toString(), "sbt");
    EXPECT_EQ(model.data(model.index(0, night::SongResultsModel::Length)).toString(), "0:03");
}

TEST_F(NightTest, EnterOnAFoundSongPlaysItNow) {
    night::LibraryWindow& window = openLibrary();
    addSongFolder(window);
    typeSearch(window, "yellow");
    QTest::keyClick(window.txtSearch, Qt::Key_Return);  // into the results
    EXPECT_TRUE(window.lstSongs->hasFocus() || QApplication::focusWidget() == window.lstSongs);
    QTest::keyClick(window.lstSongs, Qt::Key_Return);
    EXPECT_EQ(engine->playState(), media::kPlaying);
    EXPECT_EQ(engine->file(), songs.filePath("yellow.wav"));
    EXPECT_EQ(player->txtFile->text(), songs.filePath("yellow.sbt"));
    EXPECT_EQ(player->lblSongname->text(), "Yellow Submarine");
}

TEST_F(NightTest, TwoSingersTakeTurnsAndTheHostReordersTheQueue) {
    night::LibraryWindow& window = openLibrary();
    addSongFolder(window);
    search(window, "love me", "Love Me Do");
    queueChosen(window, "Ann", 2);
    search(window, "dancing", "Dancing Queen");
    queueChosen(window, "Ann", 0);
    search(window, "yellow", "Yellow Submarine");
    queueChosen(window, "Bob", -1);
    // Bob's first turn comes before Ann's second.
    EXPECT_EQ(queueRows(window), QStringList({"Ann|Love Me Do|+2", "Bob|Yellow Submarine|-1", "Ann|Dancing Queen|0"}));

    // The names already in the queue are offered as a name is typed.
    QStringList offered;
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = qobject_cast<night::AddToQueueDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->txtSinger, "b");
        QAbstractItemModel* names = dialog->txtSinger->completer()->completionModel();
        for (int row = 0; row < names->rowCount(); ++row) offered << names->index(row, 0).data().toString();
        dialog->buttons->button(QDialogButtonBox::Cancel)->click();
    });
    window.cmdAddToQueue->click();
    EXPECT_EQ(offered, QStringList({"Bob"}));
    EXPECT_EQ(window.lstQueue->rowCount(), 3);  // cancelled: nothing added

    // Move the last up, then play the last next, then remove the second.
    chooseQueueRow(window, 2);
    window.cmdMoveUp->click();
    EXPECT_EQ(queueRows(window), QStringList({"Ann|Love Me Do|+2", "Ann|Dancing Queen|0", "Bob|Yellow Submarine|-1"}));
    chooseQueueRow(window, 2);
    window.cmdPlayNext->click();
    EXPECT_EQ(queueRows(window), QStringList({"Bob|Yellow Submarine|-1", "Ann|Love Me Do|+2", "Ann|Dancing Queen|0"}));
    chooseQueueRow(window, 1);
    QTest::keyClick(window.lstQueue, Qt::Key_Delete);
    EXPECT_EQ(queueRows(window), QStringList({"Bob|Yellow Submarine|-1", "Ann|Dancing Queen|0"}));

    // The queue is in the library's file: a night made again from it shows the same.
    night.reset();
    night = std::make_unique<night::Night>(*player, boxes, data.filePath(QStringLiteral("library.sqlite3")));
    EXPECT_EQ(queueRows(openLibrary()), QStringList({"Bob|Yellow Submarine|-1", "Ann|Dancing Queen|0"}));
}

TEST_F(NightTest, AScanRunsInTheBackgroundAndCanBeCancelled) {
    // Enough folders that the scan is still going when the host looks.
    for (int folder = 0; folder < 40; ++folder) {
        const QString sub = songs.filePath(QStringLiteral("more/%1").arg(folder, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(QDir().mkpath(sub));
        writeSong(sub, {"song", "Extra", "Someone"});
    }
    night::LibraryWindow& window = openLibrary();
    QTest::keyClicks(window.txtFolder, songs.path());
    QTest::keyClick(window.txtFolder, Qt::Key_Return);
    // The window answers while it scans: the event loop turns and the progress comes in.
    EXPECT_TRUE(window.cmdCancelScan->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.lblScan->text().contains("songs found so far"); }, 20000))
        << window.lblScan->text().toStdString();
    EXPECT_TRUE(window.lblScan->text().contains(songs.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !night->scanning(); }, 20000));
    EXPECT_TRUE(window.lblScan->text().startsWith("Scan done")) << window.lblScan->text().toStdString();
    typeSearch(window, "extra");
    EXPECT_EQ(window.results().rowCount(), 40);

    // A cancel asked at once stops it; what was read stays.
    window.cmdRescan->click();
    window.cmdCancelScan->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !night->scanning(); }, 20000));
    EXPECT_FALSE(window.cmdCancelScan->isEnabled());
    typeSearch(window, "extra");
    EXPECT_EQ(window.results().rowCount(), 40);
}

}  // namespace
}  // namespace syllabeat::testing

namespace syllabeat::testing {
namespace {

TEST_F(NightTest, TheHostsCommandsActOnTheEntryShownThoughAnotherProgramChangedTheQueue) {
    night::LibraryWindow& window = openLibrary();
    addSongFolder(window);
    search(window, "love me", "Love Me Do");
    queueChosen(window, "Ann", 0);
    search(window, "yellow", "Yellow Submarine");
    queueChosen(window, "Bob", 0);
    search(window, "waterloo", "Waterloo");
    queueChosen(window, "Cy", 0);
    ASSERT_EQ(queueRows(window), QStringList({"Ann|Love Me Do|0", "Bob|Yellow Submarine|0", "Cy|Waterloo|0"}));

    // The command line (another connection to the same file) takes Ann's song off.
    {
        auto other = library::Database::open(data.filePath(QStringLiteral("library.sqlite3")).toStdString());
        ASSERT_TRUE(other.ok()) << other.error();
        auto queue = library::Queue::open(other.value());
        ASSERT_TRUE(queue.ok()) << queue.error();
        ASSERT_TRUE(queue.value().remove(1).ok());
    }
    // The window still shows three rows; the host removes Bob's, the second shown.
    chooseQueueRow(window, 1);
    window.cmdRemove->click();
    EXPECT_EQ(queueRows(window), QStringList({"Cy|Waterloo|0"}));
}

TEST_F(NightTest, ComingBackToTheWindowShowsTheQueueAsItIsNow) {
    night::LibraryWindow& window = openLibrary();
    addSongFolder(window);
    search(window, "love me", "Love Me Do");
    queueChosen(window, "Ann", 0);
    const std::int64_t songId = window.results().hit(window.lstSongs->currentIndex().row())->id;
    {
        auto other = library::Database::open(data.filePath(QStringLiteral("library.sqlite3")).toStdString());
        ASSERT_TRUE(other.ok()) << other.error();
        auto queue = library::Queue::open(other.value());
        ASSERT_TRUE(queue.ok()) << queue.error();
        ASSERT_TRUE(queue.value().add({songId, "Dee", 1}).ok());
    }
    EXPECT_EQ(window.lstQueue->rowCount(), 1);  // nothing polls
    player->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(player.get()));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(queueRows(window), QStringList({"Ann|Love Me Do|0", "Dee|Love Me Do|+1"}));
}

}  // namespace
}  // namespace syllabeat::testing
