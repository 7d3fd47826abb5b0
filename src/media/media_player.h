#pragma once
// The media player component: the operations the player and the editor use, and its one
// event. Everything above the media layer talks to audio only through this interface.

#include <QObject>
#include <QString>

namespace syllabeat::media {

// Play states as the program reads them.
enum PlayState : int { kStopped = 0, kPaused = 1, kPlaying = 2 };

// Success, or a message a user can read.
struct [[nodiscard]] Outcome {
    QString error;  // empty on success
    bool ok() const { return error.isEmpty(); }
    static Outcome success() { return {}; }
    static Outcome failure(QString message) { return {std::move(message)}; }
};

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaPlayer() override = default;

    // Opens and prepares the file (full path); the next play plays it from its beginning.
    // Fails with e.g. "cannot open /x/y.mp3: no such file" or
    // "/x/y.txt is not an audio file this program can play".
    virtual Outcome setFile(const QString& path) = 0;
    virtual QString file() const = 0;

    // Seconds of source time that the listener hears now.
    virtual double position() const = 0;
    // The program writes only 0.0, right after stop. Raises no event.
    virtual void setPosition(double seconds) = 0;

    // Speed factor 0.1..2.2 (1.0 normal); pitch is kept.
    virtual void setRate(double rate) = 0;
    virtual double rate() const = 0;
    // Key change in semitones, -6..+6 (0 the song's own key); the speed is kept.
    virtual void setKey(int semitones) = 0;
    virtual int key() const = 0;
    // Per cent of the voice panned to the centre that is kept, 0..100: 100 plays the song
    // exactly as it is, 0 lowers the voice as far as it goes. A change is heard at once.
    virtual void setVocals(int percent) = 0;
    virtual int vocals() const = 0;
    // True once the audio played so far has shown the song to be mono (one channel, or two
    // that are the same): its voice cannot be lowered, and it plays as it is.
    virtual bool songIsMono() const = 0;

    // A second recording of the set file's song on the same timeline, such as the vocals of
    // a song whose file is its instrumental: decoded in step with the file, its voice lowered
    // and its speed and key changed alike, heard in the file's place while guideHeard is on.
    // The longer of the two is the song's length; the shorter is silent past its end. A new
    // set file forgets it and hears the file; "" forgets it now. Fails with a message
    // ("cannot open /x/v.mp3: no such file; /x/i.mp3 plays without it."), and the file plays alone.
    virtual Outcome setGuideFile(const QString& path) = 0;
    virtual QString guideFile() const = 0;
    // Whether the guide is heard instead of the file. A change reaches the output with its
    // next buffer, crossfaded over a few ms, and the position goes on as it was.
    virtual void setGuideHeard(bool heard) = 0;
    virtual bool guideHeard() const = 0;

    // 2 playing, 1 paused, anything else neither.
    virtual int playState() const = 0;

    // Starts the set file, or resumes a paused one where it paused.
    virtual Outcome play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

    // Length of the set file in seconds (0 when none), for the transport controls.
    virtual double duration() const = 0;
    // A jump asked for by the user through the component's own position control: moves the
    // playing position and raises positionChange once.
    virtual void seek(double seconds) = 0;

signals:
    // Raised on the interface thread when the playing position jumps because the user moved
    // the component's own position control. 16 bytes of arguments.
    void positionChange(double oldPosition, double newPosition);
    // The play state changed (by a call, the end of the file, or a failure).
    void playStateChanged(int playState);
    // Set file succeeded (the path) or failed (empty).
    void fileChanged(const QString& path);
    // What duration() says changed: a new file, none after a failure, or the exact length
    // once the end has been decoded.
    void durationChanged(double seconds);
    // Something the user should learn: a failed set file or play, a file that stopped being
    // readable, "No sound device: playing silently", a lost device. Empty: what was said no
    // longer holds (the lost device is back).
    void message(const QString& text);
};

}  // namespace syllabeat::media
