#pragma once
// What the night's run needs of the windows: play a song at a key, show the line about who
// sings next, tell the host something. PlayerStage is the real one over the player's window;
// tests of the run's rule may hand it another.

#include <QString>

namespace syllabeat::night {

class NightStage {
public:
    virtual ~NightStage() = default;
    // Plays the file at the key (semitones). Empty on success, else why it could not play.
    virtual QString playSong(const QString& path, int key) = 0;
    // "Next: SINGER — TITLE" with what the countdown says; empty hides it.
    virtual void showNextLine(const QString& line, const QString& countdown) = 0;
    // A sentence for the host (a song skipped); empty clears it.
    virtual void showMessage(const QString& text) = 0;
    // The night is over or stopped: the key slider goes back to what the host had set.
    virtual void endRun() = 0;
};

}  // namespace syllabeat::night
