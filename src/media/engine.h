#pragma once
// The engine: the interface's operations on the UI thread, a decode thread that keeps a
// ring a second ahead, and an output whose callback plays the ring and times the clock.

#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "media/audio_engine.h"
#include "media/chunk_ring.h"
#include "media/decode_worker.h"
#include "media/heard_clock.h"
#include "media/media_player.h"
#include "media/output.h"
#include "media/playback_shared.h"
#include "media/renderer.h"

namespace syllabeat::media {

class AudioEngine final : public MediaPlayer {
    Q_OBJECT
public:
    // Makes the output the engine plays through; null with a message when none opens.
    using OutputFactory = std::function<std::unique_ptr<Output>()>;

    static constexpr double kMinRate = 0.1;
    static constexpr double kMaxRate = 2.2;
    static constexpr int kMinKey = -6;
    static constexpr int kMaxKey = 6;
    static constexpr int kMinVocals = 0;
    static constexpr int kMaxVocals = 100;
    // The longest time, while playing, between two looks for a lost device and a length the
    // decoder corrected. The look for the end of the file is timed for the moment its last
    // frame is heard. Each look wakes the UI thread, which costs more than the look itself.
    static constexpr int kWatchIntervalMs = 250;
    // Short enough to stand whole in the player's message line; pausing and playing again
    // looks for the device.
    static inline const QString kDeviceLostMessage = QStringLiteral("Sound device lost: playing silently");

    AudioEngine(OutputKind kind, QStringList soundFonts, QObject* parent = nullptr, OutputFactory nullFactory = {});
    ~AudioEngine() override;

    Outcome setFile(const QString& path) override;
    QString file() const override { return m_file; }
    double position() const override;
    void setPosition(double seconds) override;
    void setRate(double rate) override;
    double rate() const override { return m_rate; }
    void setKey(int semitones) override;
    int key() const override { return m_key; }
    void setVocals(int percent) override;
    int vocals() const override { return m_vocals; }
    bool songIsMono() const override;
    Outcome setGuideFile(const QString& path) override;
    QString guideFile() const override { return m_guideFile; }
    void setGuideHeard(bool heard) override;
    bool guideHeard() const override { return m_guideHeard; }
    int playState() const override { return m_state; }
    Outcome play() override;
    void pause() override;
    void stop() override;
    double duration() const override { return m_duration; }
    void seek(double seconds) override;

    // The output now in use: "sdl", "null" or "" before the first file.
    QString outputName() const { return m_outputName; }

private:
    // The device of the kind asked for (the sound server, else SDL), without the fall-back.
    Outcome openDevice();
    // The steady-clock output in place of a device; false with why when even it fails.
    bool openNullOutput(QString* why);
    Outcome openOutput();
    // The device was lost while playing: go on from the heard position on the null output.
    void goOnSilently();
    // At a play after a loss: the device again if it is back, else silence again.
    void soundAgain();
    void closeOutput();
    void startAt(double seconds);
    // A new speed, key or amount of voice while playing, picked up where the callback stops handing the old.
    void restartContinuously();
    // Where setPosition and seek move to (clamped to the file), which is returned.
    double moveTo(double seconds);
    void setState(int state);
    void watch();
    // The next look: at the end's moment when it comes sooner than the longest interval.
    void scheduleWatch();
    void stopWithMessage(const QString& text);
    void onDecodeFailure(quint64 serial, const QString& text);
    // What the listener hears now, through the output in use.
    HeardClock::Reading readClock() const;
    double heardPosition() const;
    Outcome fail(const QString& text);
    Outcome failSetFile(const QString& text);
    // The song's length: the longer of the file and its guide.
    void takeLength(double seconds);
    // The prepared or playing audio is made again with the guide as it is now.
    void followGuide();

    OutputKind m_kind;
    QStringList m_soundFonts;
    OutputFactory m_nullFactory;

    // Shared with the decode thread and the callback; they outlive both.
    PlaybackShared m_shared;
    ChunkRing m_ring;
    HeardClock m_clock;
    Renderer m_renderer;
    std::unique_ptr<Output> m_output;
    std::unique_ptr<DecodeWorker> m_worker;
    QString m_outputName;
    bool m_saidNoDevice = false;
    bool m_deviceLost = false;  // playing silently since the device went away

    QString m_file;
    QString m_lastFailure;  // why the last set file failed, for a play that follows
    double m_duration = 0.0;
    double m_fileDuration = 0.0;  // of the file alone, without its guide
    QString m_guideFile;
    bool m_guideHeard = false;
    int m_state = kStopped;
    double m_rate = 1.0;
    int m_key = 0;
    int m_vocals = kMaxVocals;
    double m_held = 0.0;  // the position while not playing

    uint64_t m_serial = 0;     // the latest start
    uint64_t m_validFrom = 0;  // audio of older starts no longer counts for the position
    double m_anchor = 0.0;     // where the latest non-continuous start begins
    double m_preparedAt = -1.0;
    double m_preparedRate = 1.0;
    int m_preparedKey = 0;
    int m_preparedVocals = kMaxVocals;
    mutable double m_floor = 0.0;  // keeps the position monotonic while playing

    QTimer m_watch;
};

}  // namespace syllabeat::media
