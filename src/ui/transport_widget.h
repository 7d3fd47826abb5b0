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
    // A passing note in the message line, such as a slider's value while it is worked; it
    // stands in front of the engine's message, and an empty note shows that message again.
    void showNote(const QString& text);
    // The line's lasting message: the engine's, or what the window adds about the song (its
    // damaged graphics). The next file the engine opens clears it.
    void showMessage(const QString& text);
    // The length of the song the window shows while the component holds another file or
    // none (a song read but not yet played): the total time says it. The component's own
    // length is shown again once it holds that file, or after an empty name.
    void showSongLength(const QString& audioFile, double seconds);
    // What the line says now, whole: the note, else the message.
    QString lineText() const { return m_noteText.isEmpty() ? m_messageText : m_noteText; }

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
    void showLine();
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
    QString m_noteText;
    QString m_songFile;
    double m_songLength = 0.0;
};

}  // namespace syllabeat::ui
