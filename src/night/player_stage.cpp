/*
 * Plays songs by working the player window's own controls: the key slider, the file box, Stop and
 * Start. Queued songs set the key first, songs played at once take the slider as it stands, and
 * both go through play().
 */
#include "player_stage.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "media/media_player.h"
#include "player/player_window.h"
#include "ui/player_slider.h"
#include "ui/transport_widget.h"

namespace syllabeat::night {

PlayerStage::PlayerStage(player::PlayerWindow& window, QObject* parent) : QObject(parent), m_window(window) {}

QString PlayerStage::playSong(const QString& path, int key) {
    // Saved only before the first queued song: with the host at 2 and singers at -3 and 4,
    // endRun() returns to 2, not -3.
    if (!m_hostKey) m_hostKey = m_window.sliKey->value();
    m_window.sliKey->setValue(key);
    return play(path);
}

QString PlayerStage::playNow(const QString& path) { return play(path); }

QString PlayerStage::play(const QString& path) {
    if (!QFileInfo(path).isFile()) return QStringLiteral("its file %1 is no longer there.").arg(path);
    // Whatever plays now stops first: Play on a playing song would pause it.
    m_window.cmdStop_Click();
    m_window.txtFile->setText(path);
    m_window.cmdStart_Click();
    if (m_window.mediaPlayer().playState() == media::kPlaying) return {};
    const QString said = m_window.wmpPlayer->messageText();
    // The reason is put into a longer message by the run, so it needs a closing full stop.
    if (!said.isEmpty()) return said.endsWith(QLatin1Char('.')) ? said : said + QLatin1Char('.');
    return QStringLiteral("the player could not read %1 (%2).").arg(path, m_window.lblSongname->text());
}

void PlayerStage::showNextLine(const QString& line, const QString& countdown) {
    m_window.showNextLine(line, countdown);
}

void PlayerStage::showMessage(const QString& text) {
    m_window.wmpPlayer->showMessage(text);
    emit messageShown(text);
}

void PlayerStage::endRun() {
    // Without a saved key no queued song has played, and the slider is left alone.
    if (m_hostKey) m_window.sliKey->setValue(*m_hostKey);
    m_hostKey.reset();
}

}  // namespace syllabeat::night
