/*
 * Gives each test a player window wired to a fake player and scripted dialogs, with helpers that
 * write songs and read the window back. SetUp() makes the window but does not show it; a test that
 * needs focus calls showActive(). A test usually writes its files first, then names one through
 * setFileBox(), presses clickPlay() and checks the labels, lyricsShown() and the calls the fake
 * recorded.
 */
#pragma once
// A player window on the fake media player, with scripted dialogs, and lyrics files written
// into a fresh folder per test.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "fake_media_player.h"
#include "lyrics/lyrics_file.h"
#include "player/full_screen_window.h"
#include "player/highlight_driver.h"
#include "player/player_window.h"
#include "scripted_dialogs.h"
#include "ui/lyrics_box.h"
#include "ui/player_slider.h"
#include "ui/transport_widget.h"
#include "ui/user_settings.h"

namespace syllabeat::testing {

struct SongSyllable {
    std::string text;
    double timeMs;
};

// The default syllables join to "Hello\r\n", which many checks look for. Designated initialisers
// must follow the order of these fields.
struct SongFile {
    std::string tag = "MP3";
    std::string songname = "Sun";
    std::string cyear = "2005";
    std::string author = "Band";
    std::string writer = "Me";
    std::vector<SongSyllable> syllables = {{"Hel", 800}, {"lo\r\n", 950}};
};

class PlayerWindowTest : public ::testing::Test {
protected:
    FakeMediaPlayer player;
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<player::PlayerWindow> window;
    QTemporaryDir dir;
    int exits = 0;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Every window starts with the whole voice: what an earlier test left is not remembered.
        ui::userSettings().remove(QStringLiteral("player/vocals"));
        window = std::make_unique<player::PlayerWindow>(player, dialogs, boxes);
        window->setExitHandler([this] { ++exits; });
    }

    // The window goes before the members are destroyed: dir is declared after it and would
    // otherwise be removed while the window still existed.
    void TearDown() override { window.reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes the lyrics file under exactly this name.
    QString writeLyrics(const QString& name, const SongFile& song = {}) {
        lyrics::Sylls table;
        // Slots count from 1, so two syllables fill slots 1 and 2 and the count handed to
        // serializeLyrics() is 2.
        int slot = 1;
        for (const SongSyllable& s : song.syllables) {
            table.SetText(slot, lyrics::SlotValue::fromText(s.text));
            table.SetTime(slot, lyrics::SlotValue::fromNumber(s.timeMs));
            ++slot;
        }
        const lyrics::LyricsHeader header{song.tag, song.songname, song.cyear, song.author, song.writer};
        const std::string bytes = lyrics::serializeLyrics(header, table, static_cast<int>(song.syllables.size()));
        writeBytes(name, bytes);
        return path(name);
    }

    QString writeBytes(const QString& name, const std::string& bytes) {
        QFile file(path(name));
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path(name);
    }

    void showActive() {
        window->show();
        window->activateWindow();
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The file box set as by the browse dialog or start-up: one change.
    void setFileBox(const QString& text) { window->txtFile->setText(text); }

    void clickPlay() { window->cmdStart->click(); }

    // Counts by prefix, so "setFile" finds the calls whatever path follows it.
    int countCalls(const QString& prefix) const {
        int n = 0;
        for (const QString& call : player.calls()) {
            if (call.startsWith(prefix)) ++n;
        }
        return n;
    }

    std::string lyricsShown() const { return window->lblLyrics->lyricsText(); }
};

}  // namespace syllabeat::testing
