#include "tap_calibration_dialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "input_tap.h"
#include "media/click_track.h"
#include "media/media_player.h"
#include "tap_calibration.h"
#include "timing_settings.h"
#include "ui/modal_return.h"

namespace syllabeat::editor {

namespace {
// Often enough that the run ends within a blink of the track's end.
constexpr int kEndCheckMs = 50;
}  // namespace

TapCalibrationDialog::TapCalibrationDialog(QWidget* parent, media::MediaPlayer& player)
    : QDialog(parent), m_player(player), m_pressClock(player) {
    setObjectName(QStringLiteral("TapCalibrationDialog"));
    setWindowTitle(QStringLiteral("Calibrate taps"));
    setAccessibleName(windowTitle());

    auto* hint = new QLabel(QStringLiteral("Start plays %1 clicks. Press Enter or Space, or click Tap, each time you "
                                           "hear one. Syllabeat then takes your usual lag off every NEXT SYLLABLE "
                                           "press.")
                                .arg(kCalibrationClicks),
                            this);
    hint->setWordWrap(true);
    lblTapLag = new QLabel(this);
    lblTapLag->setObjectName(QStringLiteral("lblTapLag"));
    lblTapLag->setWordWrap(true);
    lblPresses = new QLabel(this);
    lblPresses->setObjectName(QStringLiteral("lblPresses"));

    cmdTap = new QPushButton(QStringLiteral("Tap"), this);
    cmdTap->setObjectName(QStringLiteral("cmdTap"));
    cmdTap->setToolTip(QStringLiteral("Press on each click (Enter or Space)"));
    cmdTap->setMinimumHeight(90);
    QFont big = cmdTap->font();
    big.setPointSizeF(big.pointSizeF() * 2.0);
    cmdTap->setFont(big);
    cmdTap->setEnabled(false);

    cmdCalibrate = new QPushButton(QStringLiteral("&Start"), this);
    cmdCalibrate->setObjectName(QStringLiteral("cmdCalibrate"));
    cmdCalibrate->setToolTip(QStringLiteral("Play the clicks (Alt+S)"));
    cmdResetLag = new QPushButton(QStringLiteral("&Reset to 0"), this);
    cmdResetLag->setObjectName(QStringLiteral("cmdResetLag"));
    cmdResetLag->setToolTip(QStringLiteral("Take presses as they come (Alt+R)"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close; a run still playing stores nothing (Alt+C, Escape)"));
    // Enter on Close would end a run by accident; it goes to the default button instead.
    cmdClose->setAutoDefault(false);

    connect(cmdCalibrate, &QPushButton::clicked, this, &TapCalibrationDialog::start);
    connect(cmdResetLag, &QPushButton::clicked, this, &TapCalibrationDialog::reset);
    connect(cmdTap, &QPushButton::clicked, this, &TapCalibrationDialog::tap);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    m_endCheck.setInterval(kEndCheckMs);
    connect(&m_endCheck, &QTimer::timeout, this, &TapCalibrationDialog::check);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCalibrate);
    buttons->addWidget(cmdResetLag);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(lblTapLag);
    layout->addWidget(cmdTap);
    layout->addWidget(lblPresses);
    layout->addLayout(buttons);

    // Presses are dated where their input first reaches the program, as in a timing pass.
    m_inputTap = std::make_unique<InputTap>([this](QObject* receiver, const QEvent& event) {
        if (isPressInput(receiver, event)) m_pressClock.capture(static_cast<const QInputEvent&>(event));
    });
    showIdle();
    lblTapLag->setText(calibrationSummary(storedTapCalibration()));
}

TapCalibrationDialog::~TapCalibrationDialog() {
    if (m_running) endRun();
}

bool TapCalibrationDialog::isPressInput(QObject* receiver, const QEvent& event) const {
    if (!m_running) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != this) return false;
    if (event.type() == QEvent::MouseButtonPress) return widget == cmdTap;
    if (event.type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.isAutoRepeat() || key.modifiers() != Qt::NoModifier) return false;
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
}

void TapCalibrationDialog::showIdle() {
    cmdTap->setEnabled(false);
    cmdCalibrate->setEnabled(true);
    cmdResetLag->setEnabled(true);
    cmdCalibrate->setDefault(true);
    cmdCalibrate->setFocus(Qt::OtherFocusReason);
}

void TapCalibrationDialog::start() {
    if (m_running) return;
    m_trackFolder = std::make_unique<QTemporaryDir>();
    const QString track = m_trackFolder->filePath(QStringLiteral("clicks.wav"));
    const std::vector<double> clicks = calibrationClickTimes();
    media::Outcome ready = m_trackFolder->isValid() ? media::writeClickTrack(track, clicks, calibrationTrackSeconds())
                                                    : media::Outcome::failure(m_trackFolder->errorString());

    m_songBefore = m_player.file();
    m_rateBefore = m_player.rate();
    m_keyBefore = m_player.key();
    if (ready.ok()) {
        m_player.stop();
        ready = m_player.setFile(track);
    }
    if (ready.ok()) {
        // The clicks' times are the track's times only at normal speed, and a click sounds
        // as the user will hear it in the song only in its own key.
        m_player.setRate(1.0);
        m_player.setKey(0);
        ready = m_player.play();
    }
    if (!ready.ok()) {
        endRun();  // gives the song, speed and key back
        lblTapLag->setText(
            QStringLiteral("The clicks could not be played (%1). Nothing was stored; check the sound and try again.")
                .arg(ready.error));
        return;
    }

    m_presses.clear();
    m_running = true;
    lblTapLag->setText(QStringLiteral("Listen, and press on each click."));
    lblPresses->setText(QStringLiteral("Presses: 0"));
    cmdCalibrate->setEnabled(false);
    cmdResetLag->setEnabled(false);
    cmdTap->setEnabled(true);
    cmdTap->setDefault(true);
    cmdTap->setFocus(Qt::OtherFocusReason);
    m_endCheck.start();
}

void TapCalibrationDialog::tap() {
    if (!m_running) return;
    m_presses.push_back(m_pressClock.take());
    lblPresses->setText(QStringLiteral("Presses: %1").arg(m_presses.size()));
}

void TapCalibrationDialog::check() {
    if (m_player.playState() != media::kPlaying || m_player.position() >= calibrationTrackSeconds()) finish();
}

void TapCalibrationDialog::finish() {
    if (!m_running) return;
    endRun();
    const CalibrationVerdict verdict = judgeCalibration(calibrationClickTimes(), m_presses);
    if (verdict.calibration) storeTapCalibration(*verdict.calibration);
    lblTapLag->setText(verdict.text);
}

void TapCalibrationDialog::endRun() {
    m_endCheck.stop();
    m_running = false;
    m_player.stop();
    m_player.setRate(m_rateBefore);
    m_player.setKey(m_keyBefore);
    // The song goes back so the player is as the editor left it; a START sets it anyway.
    if (!m_songBefore.isEmpty() && m_player.file() != m_songBefore) (void)m_player.setFile(m_songBefore);
    m_trackFolder.reset();
    showIdle();
}

void TapCalibrationDialog::reset() {
    storeTapCalibration({});
    lblTapLag->setText(calibrationSummary({}));
}

void TapCalibrationDialog::done(int result) {
    if (m_running) endRun();
    QDialog::done(result);
}

void calibrateTaps(QWidget* parent, media::MediaPlayer& player) {
    TapCalibrationDialog dialog(parent, player);
    ui::execModal(dialog);
}

}  // namespace syllabeat::editor
