#pragma once
// The player's window on the real engine (null output) with a night over a library in a
// folder of the test's own, and a folder of three-second songs that play for real.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "lyrics/lyrics_file.h"
#include "media/audio_engine.h"
#include "night/add_to_queue_dialog.h"
#include "night/library_window.h"
#include "night/night.h"
#include "night/night_run.h"
#include "night/song_results_model.h"
#include "player/full_screen_window.h"
#include "player/player_window.h"
#include "scripted_dialogs.h"
#include "ui/lyrics_box.h"

// Failures show the rows as text.
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << list.join(QStringLiteral(", ")).toStdString();
}

namespace syllabeat::testing {

struct TestSong {
    const char* file;  // the name without extension
    const char* title;
    const char* artist;
};

// A lyrics file naming its WAV beside it, with two timed syllables; the WAV is the 3.0 s
// fixture.
inline void writeSong(const QString& folder, const TestSong& song) {
    lyrics::Sylls table;
    table.SetText(1, lyrics::SlotValue::fromText("One "));
    table.SetTime(1, lyrics::SlotValue::fromNumber(400));
    table.SetText(2, lyrics::SlotValue::fromText("two"));
    table.SetTime(2, lyrics::SlotValue::fromNumber(1200));
    const std::string bytes = lyrics::serializeLyrics({"WAV", song.title, "", song.artist, ""}, table, 2);
    QFile file(folder + QLatin1Char('/') + QLatin1String(song.file) + QStringLiteral(".sbt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    ASSERT_TRUE(QFile::copy(QStringLiteral(SYLLABEAT_FIXTURES "/media/pcm16.wav"),
                            folder + QLatin1Char('/') + QLatin1String(song.file) + QStringLiteral(".wav")));
}

inline const TestSong kSongs[] = {
    {"love", "Love Me Do", "The Beatles"},
    {"lovely", "Lovely Day", "Bill Withers"},
    {"yellow", "Yellow Submarine", "The Beatles"},
    {"dancing", "Dancing Queen", "ABBA"},
    {"waterloo", "Waterloo", "ABBA"},
};

class NightTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(songs.isValid());
        for (const TestSong& song : kSongs) writeSong(songs.path(), song);
        media::EngineOptions options;
        options.output = media::OutputKind::Null;
        engine = media::createAudioEngine(options);
        player = std::make_unique<player::PlayerWindow>(*engine, dialogs, boxes);
        player->setExitHandler([this] { ++exits; });
        player->show();
        night = std::make_unique<night::Night>(*player, boxes, data.filePath(QStringLiteral("library.sqlite3")));
        ASSERT_TRUE(night->isOpen()) << night->openFailure().toStdString();
    }
    void TearDown() override {
        night.reset();
        player.reset();
    }

    // Ctrl+L in the player's window, as the host opens it.
    night::LibraryWindow& openLibrary() {
        player->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(player.get()));
        QTest::keyClick(player->lblLyrics, Qt::Key_L, Qt::ControlModifier);
        night::LibraryWindow* window = night->libraryWindow();
        if (window == nullptr) throw std::runtime_error("Ctrl+L opened no library window");
        return *window;
    }

    // The folder typed into its box, Enter, and the scan it starts waited for.
    void addSongFolder(night::LibraryWindow& window) {
        QTest::keyClicks(window.txtFolder, songs.path());
        QTest::keyClick(window.txtFolder, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.lblScan->text().startsWith("Scan done"); }, 20000))
            << window.lblScan->text().toStdString();
    }

    // Types the query into the search box, a key at a time.
    void typeSearch(night::LibraryWindow& window, const QString& query) {
        window.txtSearch->selectAll();
        QTest::keyClick(window.txtSearch, Qt::Key_Backspace);
        QTest::keyClicks(window.txtSearch, query);
    }

    // The chosen result into the queue: "Add to queue", the name typed, the key stepped
    // with the arrow keys, OK.
    void queueChosen(night::LibraryWindow& window, const QString& singer, int key) {
        bool answered = false;
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<night::AddToQueueDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->txtSinger, singer);
            for (int step = 0; step < std::abs(key); ++step)
                QTest::keyClick(dialog->spnKey, key > 0 ? Qt::Key_Up : Qt::Key_Down);
            dialog->buttons->button(QDialogButtonBox::Ok)->click();
            answered = true;
        });
        window.cmdAddToQueue->click();
        ASSERT_TRUE(answered);
    }

    // Types the query, Enter into the results, Down to the row with the title.
    void search(night::LibraryWindow& window, const QString& query, const QString& title) {
        typeSearch(window, query);
        const night::SongResultsModel& results = window.results();
        for (int row = 0; row < results.rowCount(); ++row)
            if (QString::fromStdString(results.hit(row)->title) == title) {
                QTest::keyClick(window.txtSearch, Qt::Key_Return);
                for (int step = 0; step < row; ++step) QTest::keyClick(window.lstSongs, Qt::Key_Down);
                ASSERT_EQ(window.lstSongs->currentIndex().row(), row);
                return;
            }
        ADD_FAILURE() << "not found: " << title.toStdString();
    }

    // The queue's row chosen with the keys: Home, then Down.
    static void chooseQueueRow(night::LibraryWindow& window, int row) {
        window.lstQueue->setFocus();
        QTest::keyClick(window.lstQueue, Qt::Key_Home);
        for (int step = 0; step < row; ++step) QTest::keyClick(window.lstQueue, Qt::Key_Down);
        ASSERT_EQ(window.lstQueue->currentRow(), row);
    }

    // The queue's rows as "SINGER|TITLE|KEY".
    static QStringList queueRows(const night::LibraryWindow& window) {
        QStringList rows;
        for (int row = 0; row < window.lstQueue->rowCount(); ++row)
            rows << window.lstQueue->item(row, 0)->text() + "|" + window.lstQueue->item(row, 1)->text() + "|" +
                        window.lstQueue->item(row, 2)->text();
        return rows;
    }

    QTemporaryDir data;
    QTemporaryDir songs;
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<media::MediaPlayer> engine;
    std::unique_ptr<player::PlayerWindow> player;
    std::unique_ptr<night::Night> night;
    int exits = 0;
};

}  // namespace syllabeat::testing
