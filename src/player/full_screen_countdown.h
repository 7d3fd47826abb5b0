#pragma once
// The panel full screen shows while no words are sung: the song's name and artist before the
// first line, and the three dots of the countdown before a line. It reads the display time
// from the same heard position as the highlight and wakes only when the cue changes.

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "full_screen_cue.h"
#include "highlight_driver.h"

class QLabel;

namespace syllabeat::media {
class MediaPlayer;
}

namespace syllabeat::player {

class FullScreenCountdown : public QWidget {
    Q_OBJECT
public:
    // TheOffset and Correct are the player's fields the highlight reads.
    FullScreenCountdown(const media::MediaPlayer& player, const std::int16_t& theOffset, const double& correct,
                        QWidget* parent);

    // The song whose cue is shown (an empty list of lines shows nothing).
    void setSong(const QString& songname, const QString& artist, std::vector<SungLine> lines);
    // The sizes follow the lyrics' size.
    void setTextPointSize(double points);
    // Reads the clock and shows the cue for now; again when the cue next changes, while the
    // song plays and the window is shown.
    void refresh();

    FullScreenCue cue() const { return m_cue; }

    QLabel* songname = nullptr;
    QLabel* artist = nullptr;
    QLabel* dots = nullptr;

signals:
    void cueShown(syllabeat::player::FullScreenCue cue);

private:
    void showCue(FullScreenCue cue);

    const media::MediaPlayer& m_player;
    MediaClock m_clock;
    const std::int16_t& m_theOffset;
    const double& m_correct;
    std::vector<SungLine> m_lines;
    FullScreenCue m_cue;
    QTimer m_timer;
};

// The countdown's dots as rich text: those still lit, then those gone out, paler.
QString countdownDotsText(int lit);

}  // namespace syllabeat::player
