#pragma once
// The component's own on-screen controls: a position slider with elapsed and total time,
// and a line for the engine's messages. It emits intent and holds no engine logic.

#include <QWidget>

class QLabel;
class QSlider;
class QTimer;

namespace syllabeat::media {
class MediaPlayer;
}

namespace syllabeat::ui {

class TransportWidget : public QWidget {
    Q_OBJECT
public:
    explicit TransportWidget(media::MediaPlayer& player, QWidget* parent = nullptr);

    // The whole text of the last message (the line may show it shortened).
    QString messageText() const;

    // How often the controls follow a playing file.
    static constexpr int kRefreshIntervalMs = 200;

signals:
    // The user moved the position control to this place.
    void seekRequested(double seconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void refreshLater();
    void followPlayState(int playState);
    void showMessage(const QString& text);
    void elideMessage();
    void showSliderTime(int valueMs);
    void requestSeek(int valueMs);

    media::MediaPlayer& m_player;
    QSlider* m_slider = nullptr;
    QLabel* m_elapsed = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_message = nullptr;
    QTimer* m_refresh = nullptr;
    QString m_messageText;
};

}  // namespace syllabeat::ui
