#pragma once
// Plays one stretch of the song, from a syllable's time to the next one's, then pauses
// there: what Ctrl+Space in the list and Space in the edit dialog let the user hear.

#include <QObject>
#include <QString>
#include <QTimer>

#include "media/media_player.h"

namespace syllabeat::editor {

class SyllablePreview final : public QObject {
    Q_OBJECT
public:
    explicit SyllablePreview(media::MediaPlayer& player, QObject* parent = nullptr);

    // Plays audioFile (a full path) from fromSeconds and pauses once toSeconds has been
    // heard. The player is given the file only when it holds another one, so a preview
    // does not reopen the song each time.
    media::Outcome play(const QString& audioFile, double fromSeconds, double toSeconds);
    // Ends a running preview where it is.
    void stop();
    bool running() const { return m_running; }

    // The seconds a preview lasts when the syllable has no timed neighbour after it.
    static constexpr double kOpenEndSeconds = 3.0;

signals:
    // The preview has paused at its end, or was ended by stop() or by someone else stopping
    // the player.
    void finished();

private:
    void check();
    void finish();

    media::MediaPlayer& m_player;
    QTimer m_timer;
    double m_end = 0.0;
    bool m_running = false;
};

}  // namespace syllabeat::editor
