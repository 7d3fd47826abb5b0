#pragma once
// Shows the CD+G picture at the heard position (the component's position(), the song's own
// time, so speed and key changes keep it in time). While playing it sleeps until the next
// packet that draws falls due, and draws at most once a screen refresh: the packets between
// two refreshes make one picture. Between draws it looks at least every 250 ms, and a seek,
// a change of play state or of speed wakes it at once. Stopped or paused, the picture at the
// position stands still and nothing ticks.

#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "media/cdg_graphics.h"

namespace syllabeat::media {
class MediaPlayer;
}
namespace syllabeat::ui {
class CdgView;
}

namespace syllabeat::player {

class CdgDriver : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSleepMs = 250;

    explicit CdgDriver(media::MediaPlayer& player, QObject* parent = nullptr);
    ~CdgDriver() override;

    // The song's graphics (none: nothing ticks); shows its picture at the position now.
    void setGraphics(std::unique_ptr<media::CdgGraphics> graphics);
    // Gives the graphics back (none are shown after); their decoder stays where it was.
    std::unique_ptr<media::CdgGraphics> takeGraphics();
    bool hasGraphics() const { return m_graphics != nullptr; }
    const media::CdgGraphics* graphics() const { return m_graphics.get(); }
    // The views that show the picture; each is handed every new one.
    void addView(ui::CdgView* view);
    // Something the picture depends on changed (position, speed, play state).
    void wake();
    void halt();

    bool ticking() const { return m_timer.isActive(); }
    long long tickCount() const { return m_ticks; }
    long long drawCount() const { return m_draws; }

private:
    void tick();
    int refreshMs() const;

    media::MediaPlayer& m_player;
    std::unique_ptr<media::CdgGraphics> m_graphics;
    std::vector<ui::CdgView*> m_views;
    QTimer m_timer;
    bool m_halted = false;
    long long m_ticks = 0;
    long long m_draws = 0;
};

}  // namespace syllabeat::player
