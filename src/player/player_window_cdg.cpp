// The player's MP3+CDG songs: the pictures stand in the lyrics' place in both windows, timed
// by CdgDriver from the heard position.

#include <QTemporaryDir>

#include "cdg_driver.h"
#include "full_screen_window.h"
#include "highlight_driver.h"
#include "media/audio_length.h"
#include "media/cdg_graphics.h"
#include "media/media_player.h"
#include "player_window.h"
#include "ui/cdg_view.h"
#include "ui/lyrics_box.h"
#include "ui/transport_widget.h"

namespace syllabeat::player {

void PlayerWindow::loadGraphicsSong(CdgSong song) {
    if (song.kind == CdgSong::Kind::Refused) {
        showHeader(QString(), QString(), QString(), QString());
        wmpPlayer->showMessage(song.message);
        if (!OnlyTitel) setCaptionPlay();
        return;
    }
    media::CdgGraphics::Opened opened = media::CdgGraphics::open(song.graphicsFile);
    if (!opened.graphics) {
        showHeader(QString(), QString(), QString(), QString());
        wmpPlayer->showMessage(opened.error + QStringLiteral(" Nothing was played."));
        if (!OnlyTitel) setCaptionPlay();
        return;
    }
    // No syllables: a loop still running from the last song ends at once.
    m_highlight->setRecords(0);
    m_highlight->wake();
    showHeader(song.title, QString(), QString(), QString());
    setWindowTitle(QStringLiteral("Syllabeat - ") + song.title);
    const QString damage = opened.graphics->damage();
    m_graphicsSong = song;
    m_cdgDriver->setGraphics(std::move(opened.graphics));
    showGraphics(true);

    if (OnlyTitel) {
        if (song.audioFile != m_player.file())
            wmpPlayer->showSongLength(song.audioFile, media::audioLengthSeconds(song.audioFile));
        addSongMessage(song.note);
        addSongMessage(damage);
        OnlyTitel = 0;
        return;
    }
    setCaptionPause();
    // A file that cannot be set makes the play below fail, which the component reports.
    (void)m_player.setFile(song.audioFile);
    addSongMessage(song.note);
    addSongMessage(damage);
    if (!m_player.play().ok()) setCaptionPlay();
}

void PlayerWindow::closeGraphicsSong() {
    m_cdgDriver->setGraphics(nullptr);
    showGraphics(false);
    m_graphicsSong = {};
}

void PlayerWindow::showGraphics(bool shown) {
    lblLyrics->setVisible(!shown);
    cdgView->setVisible(shown);
    fullScreen().showGraphics(shown);
}

void PlayerWindow::followFullScreenCover() {
    // Under full screen the picture view drew every new picture for nobody. It keeps taking
    // them while covered; giving the cover up repaints it once with the picture of now.
    const bool covered = coveredByFullScreen();
    if (cdgView->updatesEnabled() == covered) cdgView->setUpdatesEnabled(!covered);
}

void PlayerWindow::addSongMessage(const QString& text) {
    if (text.isEmpty()) return;
    const QString said = wmpPlayer->messageText();
    wmpPlayer->showMessage(said.isEmpty() ? text : said + QLatin1Char(' ') + text);
}

}  // namespace syllabeat::player
