/*
 * Writes a line to a log for each setFile, setPosition, play, pause and stop, then hands the call
 * on to the player it wraps. The line goes in first, so the log shows the request even when the
 * real player answers with a failed outcome. The queries, seek, and the rate, key, vocals and
 * guide setters pass straight through and leave no trace in the log. A test can call clearCalls
 * after its setup, so that calls then holds just the requests of the step under test.
 */
#pragma once
// Passes every call to a real media player and writes down the ones the editor makes, in
// the same words as FakeMediaPlayer, so a test can run the real engine and still see what
// the window asked of it.

#include <QStringList>

#include "media/media_player.h"

namespace syllabeat::testing {

class RecordingPlayer final : public media::MediaPlayer {
public:
    // Keeps a reference and takes no ownership, so the real player must outlive this object.
    explicit RecordingPlayer(media::MediaPlayer& real) : m_real(real) {}

    media::Outcome setFile(const QString& path) override {
        m_calls << QStringLiteral("setFile ") + path;
        return m_real.setFile(path);
    }
    QString file() const override { return m_real.file(); }
    double position() const override { return m_real.position(); }
    void setPosition(double seconds) override {
        // The number is written with six significant digits: 1.5 gives "setPosition 1.5", but
        // 1234.5678 gives "setPosition 1234.57". The real player still gets the full value.
        m_calls << QStringLiteral("setPosition %1").arg(seconds);
        m_real.setPosition(seconds);
    }
    void setRate(double rate) override { m_real.setRate(rate); }
    double rate() const override { return m_real.rate(); }
    void setKey(int semitones) override { m_real.setKey(semitones); }
    int key() const override { return m_real.key(); }
    void setVocals(int percent) override { m_real.setVocals(percent); }
    int vocals() const override { return m_real.vocals(); }
    bool songIsMono() const override { return m_real.songIsMono(); }
    media::Outcome setGuideFile(const QString& path) override { return m_real.setGuideFile(path); }
    QString guideFile() const override { return m_real.guideFile(); }
    void setGuideHeard(bool heard) override { m_real.setGuideHeard(heard); }
    bool guideHeard() const override { return m_real.guideHeard(); }
    int playState() const override { return m_real.playState(); }
    media::Outcome play() override {
        m_calls << QStringLiteral("play");
        return m_real.play();
    }
    void pause() override {
        m_calls << QStringLiteral("pause");
        m_real.pause();
    }
    void stop() override {
        m_calls << QStringLiteral("stop");
        m_real.stop();
    }
    double duration() const override { return m_real.duration(); }
    void seek(double seconds) override { m_real.seek(seconds); }

    // Refers to the live list, which later calls extend and clearCalls empties; copy it to keep a
    // snapshot.
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    media::MediaPlayer& m_real;
    QStringList m_calls;
};

}  // namespace syllabeat::testing
