#include "media/engine.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>

#include "media/engine_format.h"
#include "media/null_output.h"
#include "media/open_decoder.h"
#include "media/pulse_output.h"
#include "media/sdl_output.h"
#include "media/sound_font.h"
#include "media/thread_role.h"
#include "media/vocal_reduction.h"

namespace syllabeat::media {

namespace {
// About a second of audio ahead of the callback.
constexpr int kRingChunks = (kSampleRate + Chunk::kFrames - 1) / Chunk::kFrames;
}  // namespace

AudioEngine::AudioEngine(OutputKind kind, QStringList soundFonts, QObject* parent, OutputFactory nullFactory)
    : MediaPlayer(parent),
      m_kind(kind),
      m_soundFonts(soundFonts.isEmpty() ? defaultSoundFontCandidates() : std::move(soundFonts)),
      m_nullFactory(nullFactory ? std::move(nullFactory) : [] { return std::make_unique<NullOutput>(); }),
      m_ring(kRingChunks),
      m_renderer(m_ring, m_clock, m_shared) {
    m_worker = std::make_unique<DecodeWorker>(m_ring, m_shared, [this](uint64_t serial, const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, serial, text] { onDecodeFailure(serial, text); }, Qt::QueuedConnection);
    });
    m_watch.setSingleShot(true);
    m_watch.setTimerType(Qt::PreciseTimer);  // the end's look is timed to the millisecond
    connect(&m_watch, &QTimer::timeout, this, &AudioEngine::watch);
}

AudioEngine::~AudioEngine() {
    // In this order: the producer stops, the device closes (joining its thread), and only
    // then do the ring and the clock go.
    m_watch.stop();
    m_worker.reset();
    closeOutput();
}

Outcome AudioEngine::fail(const QString& text) {
    emit message(text);
    return Outcome::failure(text);
}

// Nothing is left to play, and a play that follows says why.
Outcome AudioEngine::failSetFile(const QString& text) {
    m_file.clear();
    m_lastFailure = text;
    m_worker->setDecoder(nullptr);
    m_guideFile.clear();
    m_duration = 0.0;
    m_fileDuration = 0.0;
    emit fileChanged(QString());
    emit durationChanged(0.0);
    return fail(text);
}

namespace {

// A user (or a test) who names an SDL driver other than Pulse's wants SDL.
bool sdlDriverChosen() {
    const QString driver = qEnvironmentVariable("SDL_AUDIODRIVER").toLower();
    return !driver.isEmpty() && driver != QLatin1String("pulseaudio") && driver != QLatin1String("pulse") &&
           driver != QLatin1String("pipewire");
}

}  // namespace

Outcome AudioEngine::openDevice() {
    QString why;
    if (m_kind == OutputKind::Pulse || (m_kind == OutputKind::Automatic && !sdlDriverChosen())) {
        auto pulse = std::make_unique<PulseOutput>();
        if (pulse->open(m_renderer, &why)) {
            m_output = std::move(pulse);
            m_outputName = QStringLiteral("pulse");
            return Outcome::success();
        }
        if (m_kind == OutputKind::Pulse)
            return Outcome::failure(QStringLiteral("No sound device could be opened: %1").arg(why));
    }
    auto sdl = std::make_unique<SdlOutput>();
    if (sdl->open(m_renderer, &why)) {
        m_output = std::move(sdl);
        m_outputName = QStringLiteral("sdl");
        return Outcome::success();
    }
    return Outcome::failure(QStringLiteral("No sound device could be opened: %1").arg(why));
}

bool AudioEngine::openNullOutput(QString* why) {
    m_output = m_nullFactory();
    if (!m_output->open(m_renderer, why)) {
        m_output.reset();
        return false;
    }
    m_outputName = QStringLiteral("null");
    return true;
}

Outcome AudioEngine::openOutput() {
    if (m_output) return Outcome::success();
    if (m_kind != OutputKind::Null) {
        const Outcome device = openDevice();
        if (device.ok() || m_kind != OutputKind::Automatic) return device;
    }
    QString why;
    if (!openNullOutput(&why)) return Outcome::failure(QStringLiteral("No sound device could be opened: %1").arg(why));
    if (m_kind == OutputKind::Automatic && !m_saidNoDevice) {
        m_saidNoDevice = true;
        return Outcome::failure(QStringLiteral("No sound device: playing silently"));  // said, not failed
    }
    return Outcome::success();
}

void AudioEngine::closeOutput() {
    if (!m_output) return;
    m_output->close();
    m_output.reset();
    m_renderer.releaseThread();
    m_outputName.clear();
}

Outcome AudioEngine::setFile(const QString& path) {
    SYLLABEAT_ONLY_UI_THREAD();
    m_shared.running.store(false, std::memory_order_release);
    setState(kStopped);

    OpenedDecoder opened = openDecoder(path, m_soundFonts);
    if (!opened.decoder) {
        m_held = 0.0;
        m_preparedAt = -1.0;
        return failSetFile(opened.error);
    }
    // The device opens here, not at play: a new stream can take PulseAudio 1.5-2 s.
    const Outcome output = openOutput();
    if (!output.ok() && !m_output) return failSetFile(output.error);
    m_duration = opened.decoder->durationSeconds();
    m_fileDuration = m_duration;
    m_shared.decodedLength.store(-1.0);
    m_worker->setDecoder(std::move(opened.decoder));  // the last song's guide goes with it
    m_guideFile.clear();
    setGuideHeard(false);
    m_file = path;
    m_lastFailure.clear();
    m_held = 0.0;
    startAt(0.0);  // the first second is decoded before play is pressed
    emit fileChanged(m_file);
    emit durationChanged(m_duration);
    if (!output.ok()) emit message(output.error);           // playing silently, said once
    if (!opened.note.isEmpty()) emit message(opened.note);  // damaged, but it plays what it holds
    return Outcome::success();
}

void AudioEngine::startAt(double seconds) {
    ++m_serial;
    m_shared.anchorSource.store(seconds, std::memory_order_relaxed);
    m_shared.wantedContinuous.store(false, std::memory_order_relaxed);
    m_shared.wantedSerial.store(m_serial, std::memory_order_release);
    m_worker->start(m_serial, seconds, m_rate, m_key, false);
    m_validFrom = m_serial;
    m_anchor = seconds;
    m_floor = seconds;
    m_preparedAt = seconds;
    m_preparedRate = m_rate;
    m_preparedKey = m_key;
    m_preparedVocals = m_vocals;
    scheduleWatch();  // a start near the end brings the end's look nearer
}

HeardClock::Reading AudioEngine::readClock() const { return m_clock.read(steadyNowNs(), kSampleRate); }

double AudioEngine::heardPosition() const {
    const HeardClock::Reading reading = readClock();
    double value = (!reading.valid || reading.serial < m_validFrom) ? m_anchor : reading.source;
    value = std::max(value, m_floor);
    m_floor = value;
    return value;
}

double AudioEngine::position() const {
    SYLLABEAT_ONLY_UI_THREAD();
    return m_state == kPlaying ? heardPosition() : m_held;
}

double AudioEngine::moveTo(double seconds) {
    const double target = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, m_duration);
    if (m_state == kPlaying)
        startAt(target);
    else
        m_held = target;
    return target;
}

void AudioEngine::setPosition(double seconds) {
    SYLLABEAT_ONLY_UI_THREAD();
    if (m_file.isEmpty()) return;
    moveTo(seconds);
}

void AudioEngine::seek(double seconds) {
    SYLLABEAT_ONLY_UI_THREAD();
    if (m_file.isEmpty()) return;
    const double old = position();
    // The event carries the place moved to. Reading the clock again instead races the
    // callback, which may already be playing the new place and moving on from it.
    emit positionChange(old, moveTo(seconds));
}

void AudioEngine::setRate(double rate) {
    SYLLABEAT_ONLY_UI_THREAD();
    if (!std::isfinite(rate)) return;
    rate = std::clamp(rate, kMinRate, kMaxRate);
    if (rate == m_rate) return;
    m_rate = rate;
    restartContinuously();
}

void AudioEngine::setKey(int semitones) {
    SYLLABEAT_ONLY_UI_THREAD();
    semitones = std::clamp(semitones, kMinKey, kMaxKey);
    if (semitones == m_key) return;
    m_key = semitones;
    restartContinuously();
}

void AudioEngine::setVocals(int percent) {
    SYLLABEAT_ONLY_UI_THREAD();
    percent = std::clamp(percent, kMinVocals, kMaxVocals);
    if (percent == m_vocals) return;
    m_vocals = percent;
    // The ring holds a second of audio made with the last amount: playing, it is replaced
    // from where the callback stops handing it, and the new amount glides in from there.
    restartContinuously();
    m_shared.vocalsPercent.store(percent, std::memory_order_relaxed);
}

bool AudioEngine::songIsMono() const {
    return !m_file.isEmpty() && m_shared.songChannels.load(std::memory_order_relaxed) ==
                                    static_cast<int>(VocalReduction::Channels::Identical);
}

Outcome AudioEngine::setGuideFile(const QString& path) {
    SYLLABEAT_ONLY_UI_THREAD();
    if (m_file.isEmpty()) return fail(QStringLiteral("There is no audio file for %1 to go with").arg(path));
    if (path.isEmpty()) {
        if (m_guideFile.isEmpty()) return Outcome::success();
        m_guideFile.clear();
        m_worker->setGuide(nullptr);
        takeLength(m_fileDuration);
        followGuide();
        return Outcome::success();
    }
    OpenedDecoder opened = openDecoder(path, m_soundFonts);
    QString refusal = opened.error;
    // A synthesizer plays at the speed itself and cannot keep step with a recording.
    if (opened.decoder && opened.decoder->appliesRateItself())
        refusal = QStringLiteral("%1 is not a recording and cannot play in place of %2").arg(path, m_file);
    if (!refusal.isEmpty()) {
        // The song goes on without a guide rather than with one from another song.
        if (!m_guideFile.isEmpty()) {
            m_guideFile.clear();
            m_worker->setGuide(nullptr);
            takeLength(m_fileDuration);
            followGuide();
        }
        return fail(QStringLiteral("%1; %2 plays without it.").arg(refusal, m_file));
    }
    const double guideLength = opened.decoder->durationSeconds();
    m_shared.decodedLength.store(-1.0);
    m_worker->setGuide(std::move(opened.decoder));
    m_guideFile = path;
    takeLength(std::max(m_fileDuration, guideLength));
    followGuide();
    if (!opened.note.isEmpty()) emit message(opened.note);
    return Outcome::success();
}

void AudioEngine::takeLength(double seconds) {
    if (seconds == m_duration) return;
    m_duration = seconds;
    emit durationChanged(m_duration);
}

void AudioEngine::followGuide() {
    if (m_state == kPlaying) {
        restartContinuously();
        return;
    }
    // Ready to play from where it was, with the guide beside it.
    m_held = std::min(m_held, m_duration);
    startAt(m_held);
}

void AudioEngine::setGuideHeard(bool heard) {
    SYLLABEAT_ONLY_UI_THREAD();
    m_guideHeard = heard;
    // The callback crossfades at its next buffer: the ring's second ahead holds both already.
    m_shared.guideHeard.store(heard, std::memory_order_relaxed);
}

void AudioEngine::restartContinuously() {
    if (m_state != kPlaying || m_file.isEmpty()) return;  // the next start takes it up
    // Pick up exactly where the callback stops handing audio at the old setting: no jump in
    // what is heard, nor in the clock.
    const double fallback = position();
    ++m_serial;
    m_shared.wantedContinuous.store(true, std::memory_order_relaxed);
    m_shared.wantedSerial.store(m_serial, std::memory_order_release);
    m_worker->start(m_serial, fallback, m_rate, m_key, true);
    m_preparedAt = -1.0;
    scheduleWatch();  // the end comes sooner or later at another speed
}

Outcome AudioEngine::play() {
    SYLLABEAT_ONLY_UI_THREAD();
    if (m_file.isEmpty())
        return fail(m_lastFailure.isEmpty() ? QStringLiteral("There is no audio file to play") : m_lastFailure);
    if (m_state == kPlaying) return Outcome::success();
    if (m_deviceLost || (m_output && m_output->lost())) soundAgain();
    if (!m_output) {
        const Outcome output = openOutput();
        if (!m_output) return fail(output.error);
        if (!output.ok()) emit message(output.error);
    }
    // A file played to its end starts again from its beginning.
    if (m_state == kStopped && m_held >= m_duration - 1e-3) m_held = 0.0;
    if (m_preparedAt != m_held || m_preparedRate != m_rate || m_preparedKey != m_key || m_preparedVocals != m_vocals)
        startAt(m_held);
    m_floor = m_anchor;
    m_shared.running.store(true, std::memory_order_release);
    m_preparedAt = -1.0;  // the prepared audio is being played now
    setState(kPlaying);
    return Outcome::success();
}

void AudioEngine::pause() {
    SYLLABEAT_ONLY_UI_THREAD();
    if (m_state != kPlaying) return;
    m_held = heardPosition();
    m_shared.running.store(false, std::memory_order_release);
    startAt(m_held);  // ready to resume exactly here
    setState(kPaused);
}

void AudioEngine::stop() {
    SYLLABEAT_ONLY_UI_THREAD();
    if (m_state == kStopped) return;
    if (m_state == kPlaying) {
        m_held = heardPosition();
        m_preparedAt = -1.0;
    }
    m_shared.running.store(false, std::memory_order_release);
    setState(kStopped);
}

void AudioEngine::setState(int state) {
    const bool changed = m_state != state;
    m_state = state;
    scheduleWatch();
    if (changed) emit playStateChanged(state);
}

void AudioEngine::scheduleWatch() {
    if (m_state != kPlaying) {
        m_watch.stop();
        return;
    }
    double untilEndMs = kWatchIntervalMs;
    if (m_shared.endSerial.load(std::memory_order_acquire) == m_serial) {
        // The last frame is with the device: it is heard after the frames before it.
        const HeardClock::Reading reading = readClock();
        if (reading.valid)
            untilEndMs =
                double(m_shared.endFrame.load(std::memory_order_relaxed) - reading.heardFrame) * 1000.0 / kSampleRate;
    } else if (const double left = m_duration - heardPosition(); left > 0 && m_rate > 0) {
        // The song's end in real time, at the speed it plays: the look comes no later.
        untilEndMs = left / m_rate * 1000.0;
    }
    m_watch.start(static_cast<int>(std::clamp(std::ceil(untilEndMs) + 1.0, 1.0, double(kWatchIntervalMs))));
}

void AudioEngine::watch() {
    if (m_state != kPlaying) return;
    if (m_output && m_output->lost()) {
        goOnSilently();
        return;
    }
    if (const double decoded = m_shared.decodedLength.load(std::memory_order_acquire);
        decoded >= 0.0 && std::fabs(decoded - m_duration) > 1e-6) {
        m_duration = decoded;
        emit durationChanged(m_duration);
    }
    // Until the last frame is handed over there is no end to hear, and no clock to read.
    if (m_shared.endSerial.load(std::memory_order_acquire) != m_serial ||
        readClock().heardFrame < m_shared.endFrame.load(std::memory_order_relaxed)) {
        scheduleWatch();
        return;
    }
    // The last frame has been heard: the position stays at the end.
    m_held = std::max(m_floor, m_shared.endSource.load(std::memory_order_relaxed));
    m_shared.running.store(false, std::memory_order_release);
    m_preparedAt = -1.0;
    setState(kStopped);
}

void AudioEngine::goOnSilently() {
    // What was handed to the lost device but not yet heard is gone: carry on from what
    // was heard, on the steady clock, so the highlight and a timing pass do not stop.
    const double at = heardPosition();
    closeOutput();
    QString why;
    if (!openNullOutput(&why)) {
        stopWithMessage(QStringLiteral("The sound device was lost and playback had to stop: %1").arg(why));
        return;
    }
    m_deviceLost = true;
    startAt(at);
    emit message(kDeviceLostMessage);
}

void AudioEngine::soundAgain() {
    // Between a pause and a play the user may have brought the device back. Reopening
    // costs the time the server takes to accept a stream, once, at a moment the user chose.
    closeOutput();
    if (m_kind != OutputKind::Null && openDevice().ok()) {
        m_deviceLost = false;
        emit message(QString());
        return;
    }
    QString why;
    m_deviceLost = openNullOutput(&why);  // else play() says why it cannot open one
}

void AudioEngine::stopWithMessage(const QString& text) {
    if (m_state == kPlaying) m_held = heardPosition();
    m_shared.running.store(false, std::memory_order_release);
    m_preparedAt = -1.0;
    setState(kStopped);
    emit message(text);
}

void AudioEngine::onDecodeFailure(quint64 serial, const QString& text) {
    if (serial < m_validFrom || m_file.isEmpty()) return;  // about audio no longer wanted
    stopWithMessage(QStringLiteral("%1 %2: playback stopped").arg(m_file, text));
}

}  // namespace syllabeat::media
