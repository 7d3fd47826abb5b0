#pragma once
// A song's sound read once in the background, for the editor: its mono samples and its
// envelope (for the waveform), then where its sounds start (for snapping times). A new song
// stops the reading of the previous one; the owner's destruction stops and waits for it, so
// no thread outlives it.

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "analysis/start_evidence.h"
#include "media/envelope.h"
#include "media/mono_decode.h"

namespace syllabeat::editor {

class SongAnalysis final : public QObject {
    Q_OBJECT
public:
    enum class State { NoSong, Reading, Ready, Failed };

    explicit SongAnalysis(media::MonoDecodeOptions options = {}, QObject* parent = nullptr);
    ~SongAnalysis() override;
    SongAnalysis(const SongAnalysis&) = delete;
    SongAnalysis& operator=(const SongAnalysis&) = delete;

    // Starts reading the file, unless it is the one read or being read already. An empty
    // path: no song.
    void analyse(const QString& path);

    State state() const { return m_state; }
    QString path() const { return m_path; }
    // With Failed: why, as a sentence for the user.
    QString error() const { return m_error; }
    // With Ready, for a song read only in part (a damaged or cut file): where the reading
    // stopped and why, as a sentence for the user; empty for a song read to its end.
    QString note() const { return m_note; }
    // With Ready; null otherwise.
    std::shared_ptr<const media::MonoAudio> audio() const { return m_audio; }
    std::shared_ptr<const media::Envelope> envelope() const { return m_envelope; }
    // Where the song's syllables may start (its onsets, with what snapping weighs them by);
    // found after the envelope, so null until then (and for a song whose onsets could not be
    // found).
    std::shared_ptr<const analysis::StartEvidence> onsets() const { return m_onsets; }

signals:
    // The state changed: reading began, the song is ready or failed, or there is none.
    void stateChanged();
    // The onsets of the current song were found.
    void onsetsFound();

private:
    struct Result {
        std::shared_ptr<const media::MonoAudio> audio;
        std::shared_ptr<const media::Envelope> envelope;
        QString error;
        QString note;
    };
    // On the reader's thread: decodes, posts the audio and envelope, then the onsets.
    void readSong(const QString& path, quint64 generation, const media::MonoDecodeOptions& options,
                  const std::stop_token& stop);
    void take(quint64 generation, const Result& result);
    void takeOnsets(quint64 generation, const std::shared_ptr<const analysis::StartEvidence>& onsets);
    // Joins the stopped readers that have ended; the destructor joins the rest.
    void reapFinished();

    media::MonoDecodeOptions m_options;
    State m_state = State::NoSong;
    QString m_path;
    QString m_error;
    QString m_note;
    std::shared_ptr<const media::MonoAudio> m_audio;
    std::shared_ptr<const media::Envelope> m_envelope;
    std::shared_ptr<const analysis::StartEvidence> m_onsets;
    quint64 m_generation = 0;

    struct Reader {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Reader> m_readers;  // the current one last; the others are stopping
};

}  // namespace syllabeat::editor
