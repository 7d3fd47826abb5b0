#pragma once
// The "Calibrate taps" dialog: plays clicks through the editor's player, dates the user's
// presses the way a timing pass dates NEXT SYLLABLE, and stores how late they come.

#include <QDialog>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

#include "press_clock.h"

class QLabel;
class QPushButton;
class QTemporaryDir;

namespace syllabeat::media {
class MediaPlayer;
}

namespace syllabeat::editor {

class InputTap;

class TapCalibrationDialog final : public QDialog {
    Q_OBJECT
public:
    TapCalibrationDialog(QWidget* parent, media::MediaPlayer& player);
    ~TapCalibrationDialog() override;

    QLabel* lblTapLag = nullptr;  // the stored lag, what the run is waiting for, or its verdict
    QLabel* lblPresses = nullptr;
    QPushButton* cmdCalibrate = nullptr;
    QPushButton* cmdResetLag = nullptr;
    QPushButton* cmdTap = nullptr;
    QPushButton* cmdClose = nullptr;

    bool running() const { return m_running; }

    // Every way of closing passes here: a run still going is stopped and stores nothing.
    void done(int result) override;

private:
    void start();
    void tap();
    // Ends the run once the track has played its last click and the time after it.
    void check();
    void finish();
    // Stops the clicks and gives the player back the song and speed it had.
    void endRun();
    void reset();
    void showIdle();
    bool isPressInput(QObject* receiver, const QEvent& event) const;

    media::MediaPlayer& m_player;
    PressClock m_pressClock;
    std::unique_ptr<InputTap> m_inputTap;
    std::unique_ptr<QTemporaryDir> m_trackFolder;
    QTimer m_endCheck;
    std::vector<double> m_presses;  // seconds of the click track
    QString m_songBefore;
    double m_rateBefore = 1.0;
    int m_keyBefore = 0;
    bool m_running = false;
};

// Shows the dialog over parent until the user closes it.
void calibrateTaps(QWidget* parent, media::MediaPlayer& player);

}  // namespace syllabeat::editor
