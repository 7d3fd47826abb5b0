#pragma once
// A media player whose clock the test sets: position() returns what the test says, and
// every call is recorded. For window and loop tests; media tests use the real engine.

#include <QStringList>

#include "media/media_player.h"

namespace syllabeat::testing {

class FakeMediaPlayer final : public media::MediaPlayer {
    Q_OBJECT
public:
    using media::MediaPlayer::MediaPlayer;

    // What the next setFile / play answer; empty means success.
    QString failSetFileWith;
    QString failPlayWith;
    // What songIsMono says once a file is set.
    bool mono = false;

    media::Outcome setFile(const QString& path) override {
        m_calls << QStringLiteral("setFile ") + path;
        // Like the engine: a file that cannot be opened leaves nothing to play.
        if (!failSetFileWith.isEmpty()) {
            m_file.clear();
            setState(media::kStopped);
            return media::Outcome::failure(failSetFileWith);
        }
        m_file = path;
        m_guideFile.clear();
        m_guideHeard = false;
        m_position = 0.0;
        m_state = media::kStopped;
        return media::Outcome::success();
    }
    QString file() const override { return m_file; }
    double position() const override { return m_position; }
    void setPosition(double seconds) override {
        m_calls << QStringLiteral("setPosition %1").arg(seconds);
        m_position = seconds;
    }
    void setRate(double rate) override {
        m_calls << QStringLiteral("setRate %1").arg(rate);
        m_rate = rate;
    }
    double rate() const override { return m_rate; }
    void setKey(int semitones) override {
        m_calls << QStringLiteral("setKey %1").arg(semitones);
        m_key = semitones;
    }
    int key() const override { return m_key; }
    void setVocals(int percent) override {
        m_calls << QStringLiteral("setVocals %1").arg(percent);
        m_vocals = percent;
    }
    int vocals() const override { return m_vocals; }
    bool songIsMono() const override { return mono && !m_file.isEmpty(); }
    media::Outcome setGuideFile(const QString& path) override {
        m_calls << QStringLiteral("setGuideFile ") + path;
        m_guideFile = path;
        return media::Outcome::success();
    }
    QString guideFile() const override { return m_guideFile; }
    void setGuideHeard(bool heard) override {
        m_calls << QStringLiteral("setGuideHeard %1").arg(heard ? 1 : 0);
        m_guideHeard = heard;
    }
    bool guideHeard() const override { return m_guideHeard; }
    int playState() const override { return m_state; }
    media::Outcome play() override {
        m_calls << QStringLiteral("play");
        if (!failPlayWith.isEmpty()) return media::Outcome::failure(failPlayWith);
        if (m_file.isEmpty()) return media::Outcome::failure(QStringLiteral("no file to play"));
        setState(media::kPlaying);
        return media::Outcome::success();
    }
    void pause() override {
        m_calls << QStringLiteral("pause");
        if (m_state == media::kPlaying) setState(media::kPaused);
    }
    void stop() override {
        m_calls << QStringLiteral("stop");
        setState(media::kStopped);
    }
    double duration() const override { return m_duration; }
    void seek(double seconds) override {
        const double old = m_position;
        m_position = seconds;
        emit positionChange(old, seconds);
    }

    // Test controls.
    void setClock(double seconds) { m_position = seconds; }
    void setDuration(double seconds) { m_duration = seconds; }
    void setState(int state) {
        if (m_state == state) return;
        m_state = state;
        emit playStateChanged(state);
    }
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    QString m_file;
    QString m_guideFile;
    bool m_guideHeard = false;
    double m_position = 0.0;
    double m_rate = 1.0;
    int m_key = 0;
    int m_vocals = 100;
    double m_duration = 0.0;
    int m_state = media::kStopped;
    QStringList m_calls;
};

}  // namespace syllabeat::testing
