// The player's songs of other karaoke tools: read through the interchange library into the
// syllable table, so that they are shown, highlighted and coloured as a lyrics file's song.

#include <algorithm>

#include "interchange/song.h"
#include "media/audio_length.h"
#include "media/media_player.h"
#include "player_window.h"
#include "slider_ranges.h"
#include "ui/player_slider.h"
#include "ui/transport_widget.h"

namespace syllabeat::player {

void PlayerWindow::loadImportedSong(SongSource source) {
    if (source.kind == SongSource::Kind::Refused) {
        showHeader(QString(), QString(), QString(), QString());
        wmpPlayer->showMessage(source.message);
        if (!OnlyTitel) setCaptionPlay();
        return;
    }
    m_imported = {source.lyricsFile, source.audioFile};
    m_guide = {source.guideFile, source.guideMissing};
    showGuide();
    m_syllableParts = std::move(source.song.syllableParts);
    showSong(source.song.header, interchange::fillTable(source.song, m_sylls));

    const QString& audio = source.audioFile;
    if (OnlyTitel) {
        // The song lasts as long as the longer of its instrumental and its vocals.
        if (!audio.isEmpty() && audio != m_player.file())
            wmpPlayer->showSongLength(audio,
                                      std::max(media::audioLengthSeconds(audio),
                                               m_guide.file.isEmpty() ? 0.0 : media::audioLengthSeconds(m_guide.file)));
        // Which of several files is shown is said when the song plays, as for a lyrics file.
        wmpPlayer->showMessage(source.message);
        OnlyTitel = 0;
        return;
    }
    if (audio.isEmpty()) {
        wmpPlayer->showMessage(source.message);
        setCaptionPlay();
        return;
    }
    setCaptionPause();
    // A file that cannot be set makes the play fail, which the component reports.
    (void)m_player.setFile(audio);
    if (!m_guide.file.isEmpty()) {
        // A guide that cannot be played leaves the instrumental alone, and the control says why.
        const media::Outcome guide = m_player.setGuideFile(m_guide.file);
        if (!guide.ok()) {
            m_guide = {QString(), guide.error};
            showGuide();
        }
        m_player.setGuideHeard(sliGuide->value() == kGuideVocals && !m_guide.file.isEmpty());
    }
    addSongMessage(source.note);
    startSong();
}

}  // namespace syllabeat::player
