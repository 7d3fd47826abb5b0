#pragma once
// The component's own on-screen controls: a position slider with elapsed and total time,
// and a line for the engine's messages. It emits intent and holds no engine logic.

#include <QWidget>

class QLabel;
class QSlider;
class QTimer;

namespace syllabeat::media {

class MediaPlayer;

class TransportWidget : public QWidget {
    Q_OBJECT
public:
    explicit TransportWidget(MediaPlayer& player, QWidget* parent = nullptr);

    QString messageText() const;

signals:
    // The user moved the position control to this place.
    void seekRequested(double seconds);

private:
    MediaPlayer& m_player;
    QSlider* m_slider = nullptr;
    QLabel* m_elapsed = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_message = nullptr;
    QTimer* m_refresh = nullptr;
};

}  // namespace syllabeat::media
