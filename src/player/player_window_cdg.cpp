// The player's MP3+CDG songs: the pictures stand in the lyrics' place in both windows, timed
// by CdgDriver from the heard position.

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
#include "unpacked_zip.h"

namespace syllabeat::player {

void PlayerWindow::loadGraphicsSong(CdgSong song) {
    if (song.kind == CdgSong::Kind::Refused) {
        showHeader(QString(), QString(), QString(), QString());
        wmpPlayer->showMessage(song.message);
        if (!OnlyTitel) setCaptionPlay();
        return;
    }
    if (OnlyTitel && !m_graphicsOpener.holds(song.graphicsFile)) {
        // The window shows the song at once; its pictures follow once they are read.
        showGraphicsTitle(song);
        const QString file = song.graphicsFile;
        m_graphicsOpener.prefetch(file, [this, file] {
            QMetaObject::invokeMethod(
                this, [this, file] { takeReadGraphics(file); }, Qt::QueuedConnection);
        });
        if (song.audioFile != m_player.file()) showGraphicsSongLength(song);
        addSongMessage(song.note);
        OnlyTitel = 0;
        return;
    }
    media::CdgGraphics::Opened opened = m_graphicsOpener.take(song.graphicsFile);
    if (!opened.graphics) {
        showHeader(QString(), QString(), QString(), QString());
        wmpPlayer->showMessage(opened.error + QStringLiteral(" Nothing was played."));
        if (!OnlyTitel) setCaptionPlay();
        return;
    }
    showGraphicsTitle(song);
    const QString damage = opened.graphics->damage();
    m_cdgDriver->setGraphics(std::move(opened.graphics));

    if (OnlyTitel) {
        if (song.audioFile != m_player.file()) showGraphicsSongLength(song);
        addSongMessage(song.note);
        addSongMessage(damage);
        OnlyTitel = 0;
        return;
    }
    if (const QString error = song.waitForAudio(); !error.isEmpty()) {
        wmpPlayer->showMessage(error + QStringLiteral(" Nothing was played."));
        setCaptionPlay();
        return;
    }
    setCaptionPause();
    // A file that cannot be set makes the play below fail, which the component reports.
    (void)m_player.setFile(song.audioFile);
    addSongMessage(song.note);
    addSongMessage(damage);
    if (!m_player.play().ok()) setCaptionPlay();
}

void PlayerWindow::showGraphicsTitle(const CdgSong& song) {
    // No syllables: a loop still running from the last song ends at once.
    m_highlight->setRecords(0);
    m_highlight->wake();
    showHeader(song.title, QString(), QString(), QString());
    setWindowTitle(QStringLiteral("Syllabeat - ") + song.title);
    m_graphicsSong = song;
    showGraphics(true);
}

void PlayerWindow::takeReadGraphics(const QString& file) {
    // Play took them meanwhile, or the file box names another song now.
    if (m_graphicsSong.graphicsFile != file || m_cdgDriver->hasGraphics() || !m_graphicsOpener.holds(file)) return;
    media::CdgGraphics::Opened opened = m_graphicsOpener.take(file);
    if (!opened.graphics) {
        closeGraphicsSong();
        showHeader(QString(), QString(), QString(), QString());
        setWindowTitle(QStringLiteral("Syllabeat"));
        wmpPlayer->showMessage(opened.error + QStringLiteral(" Nothing was played."));
        return;
    }
    const QString damage = opened.graphics->damage();
    m_cdgDriver->setGraphics(std::move(opened.graphics));
    addSongMessage(damage);
}

void PlayerWindow::showGraphicsSongLength(const CdgSong& song) {
    if (!song.unpacked) {
        wmpPlayer->showSongLength(song.audioFile, media::audioLengthSeconds(song.audioFile));
        return;
    }
    // A zip's audio is still being unpacked: its length shows once it is whole, if the song is
    // still the one open and has not begun to play meanwhile.
    const QString audio = song.audioFile;
    song.unpacked->whenAudioReady([this, audio] {
        QMetaObject::invokeMethod(
            this,
            [this, audio] {
                if (m_graphicsSong.audioFile != audio || m_player.file() == audio) return;
                wmpPlayer->showSongLength(audio, media::audioLengthSeconds(audio));
            },
            Qt::QueuedConnection);
    });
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
