#pragma once
// What the player's Xvfb harnesses share: the real engine on the null output with the real
// player window on a song, shown and exposed; running the event loop for a while.

#include <memory>

#include "media/media_player.h"
#include "player/player_window.h"

class QString;

namespace syllabeat::bench {

class HarnessWindow {
public:
    // Loads lyricsFile from the command line and shows the window; shown() says whether
    // the window was exposed.
    explicit HarnessWindow(const QString& lyricsFile);
    bool shown() const { return m_shown; }
    player::PlayerWindow& window() { return *m_window; }

private:
    std::unique_ptr<media::MediaPlayer> m_engine;
    std::unique_ptr<player::PlayerWindow> m_window;
    bool m_shown = false;
};

// Runs the event loop for ms milliseconds.
void runEventsFor(int ms);

// What the process and the UI thread spent, in % of one core, while the event loop ran for
// ms milliseconds, and the wall-clock seconds it ran.
struct MeasuredEvents {
    double processPercent = 0;
    double uiPercent = 0;
    double seconds = 0;
};
MeasuredEvents measureEventsFor(int ms);

// One measured run's start: the song stopped, then played from the start in the player's
// window or in full screen, and a second for the device to start and the first drawing.
void startRun(player::PlayerWindow& window, bool fullScreen);

}  // namespace syllabeat::bench
