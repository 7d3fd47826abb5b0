#pragma once
// The night's stage on the player's window: a queued song goes into the file box and plays
// with the singer's key on the key slider; the next singer's line shows in the player and
// in full screen. The key the host had set before the night's first song comes back when the
// night stops or its last song has been sung.

#include <QObject>
#include <optional>

#include "night_stage.h"

namespace syllabeat::player {
class PlayerWindow;
}

namespace syllabeat::night {

class PlayerStage final : public QObject, public NightStage {
    Q_OBJECT
public:
    explicit PlayerStage(player::PlayerWindow& window, QObject* parent = nullptr);

    QString playSong(const QString& path, int key) override;
    void showNextLine(const QString& line, const QString& countdown) override;
    void showMessage(const QString& text) override;
    void endRun() override;

    // Plays a song now, at the key on the slider (a double-click in the library).
    QString playNow(const QString& path);

signals:
    void messageShown(const QString& text);

private:
    QString play(const QString& path);

    player::PlayerWindow& m_window;
    std::optional<int> m_hostKey;
};

}  // namespace syllabeat::night
