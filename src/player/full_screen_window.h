#pragma once
// The full-screen lyrics window: the player's lyrics text in a large font over the whole
// screen, with the sung syllable selected as in the player. Escape or a double-click closes
// (hides) it; it lives until the program ends.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <vector>

#include "full_screen_cue.h"

class QLabel;
class QPushButton;
class QScreen;

namespace syllabeat::ui {
class CdgView;
class LyricsBox;
}  // namespace syllabeat::ui

namespace syllabeat::player {

class PlayerWindow;
class FullScreenCountdown;

class FullScreenWindow : public QWidget {
    Q_OBJECT
public:
    // Created hidden, owned by the player window, on the screen that window is on.
    explicit FullScreenWindow(PlayerWindow& owner);

    // Lays the window out over the screen the player's window is on now, with the text
    // sized to that screen: a player moved to another screen takes full screen with it.
    void placeOnOwnersScreen();

    // Clears the player's FullScreenMode, hides this window, focuses the player's lyrics.
    void cmdClose_Click();

    // Ctrl+Plus (or Ctrl+=), Ctrl+Minus and Ctrl+0, also on the keypad: the lyrics one step
    // larger, one smaller, back to the screen's own size. The step is remembered.
    void makeTextLarger();
    void makeTextSmaller();
    void resetTextSize();
    int textSizeStep() const { return m_textStep; }

    // The song the title and countdown are shown for (no lines: nothing is shown).
    void setSong(const QString& songname, const QString& artist, std::vector<SungLine> lines);

    ui::LyricsBox* lblFullLyrics = nullptr;
    QLabel* HEADER = nullptr;
    QPushButton* cmdClose = nullptr;
    // Over the lower third of the lyrics while no words are sung.
    FullScreenCountdown* countdown = nullptr;
    // An MP3+CDG song's pictures, in the lyrics' place.
    ui::CdgView* cdgFullView = nullptr;
    // Shows the pictures instead of the lyrics, or the lyrics again.
    void showGraphics(bool shown);

    // The next singer during a night's pause (full_screen_window_night.cpp): "Next: SINGER —
    // TITLE" and the countdown, large across the lyrics' middle; an empty line hides it.
    void showNextLine(const QString& line, const QString& countdownLine);
    QLabel* lblFullNext = nullptr;
    // The guests' address as a QR code (one pixel a module; null: guests' requests are off),
    // shown with "Scan to sing" while no song plays and during the pause before the next.
    void setGuestCode(const QImage& code);
    QWidget* guestCodePanel = nullptr;
    // The screen full screen opens on, by its name; "" or a screen not there: the player's.
    // On a screen other than the player's it never takes the keyboard from the host's
    // windows.
    void setChosenScreen(const QString& name);
    QScreen* targetScreen() const;
    bool onOtherScreen() const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTextSizeStep(int step);
    void showGuestCodeWhenIdle();

    PlayerWindow& m_owner;
    QRect m_placedOn;  // the screen's geometry the window was last laid out for
    int m_textStep = 0;
    QString m_chosenScreen;
    QImage m_guestCode;
    QLabel* m_guestCodeImage = nullptr;
};

// How a screen is named for the choice of full screen's: its name, and where two have the same
// name (two X screens of one display), its place among the screens too.
QString screenKey(const QScreen* screen);

// A full screen on a screen of its own is shown without being activated and takes no focus;
// on the player's screen it takes the keys as a full screen does.
void keepKeysWithHost(QWidget& window, bool otherScreen);

}  // namespace syllabeat::player
