#include "editor/song_analysis.h"

#include <QFileInfo>
#include <QMetaObject>
#include <atomic>
#include <cmath>
#include <stop_token>

#include "analysis/start_evidence.h"

namespace syllabeat::editor {

namespace {

// "1:23.4": minutes and seconds to the tenth, rounded down, so a stop within the first
// second still reads as a place.
QString songTimeText(double seconds) {
    const auto tenths = static_cast<long long>(std::floor(std::max(0.0, seconds) * 10.0));
    return QStringLiteral("%1:%2.%3").arg(tenths / 600).arg(tenths / 10 % 60, 2, 10, QLatin1Char('0')).arg(tenths % 10);
}

QString partlyReadNote(const QString& path, const media::MonoAudio& audio) {
    if (audio.damage.isEmpty()) return {};
    return QStringLiteral("The song could not be read past %1; the waveform shows what was read (%2 %3).")
        .arg(songTimeText(audio.readToSeconds), QFileInfo(path).fileName(), audio.damage);
}

}  // namespace

SongAnalysis::SongAnalysis(media::MonoDecodeOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {}

SongAnalysis::~SongAnalysis() {
    for (Reader& reader : m_readers) reader.thread.request_stop();
    // Joined before QObject's destructor drops the results they may have posted.
    m_readers.clear();
}

void SongAnalysis::analyse(const QString& path) {
    if (path == m_path && m_state != State::NoSong) return;
    ++m_generation;
    for (Reader& reader : m_readers) reader.thread.request_stop();
    reapFinished();
    m_path = path;
    m_error.clear();
    m_note.clear();
    m_audio.reset();
    m_envelope.reset();
    m_onsets.reset();
    if (path.isEmpty()) {
        m_state = State::NoSong;
        emit stateChanged();
        return;
    }
    m_state = State::Reading;
    auto done = std::make_shared<std::atomic<bool>>(false);
    const quint64 generation = m_generation;
    std::jthread thread([this, path, generation, done, options = m_options](std::stop_token stop) {
        readSong(path, generation, options, stop);
        done->store(true);
    });
    m_readers.push_back({std::move(thread), std::move(done)});
    emit stateChanged();
}

void SongAnalysis::readSong(const QString& path, quint64 generation, const media::MonoDecodeOptions& options,
                            const std::stop_token& stop) {
    media::MonoAudio decoded = media::decodeMono(path, options, stop);
    if (decoded.stopped) return;
    Result result;
    if (decoded.ok()) {
        result.note = partlyReadNote(path, decoded);
        result.envelope = std::make_shared<const media::Envelope>(media::computeEnvelope(decoded));
        result.audio = std::make_shared<const media::MonoAudio>(std::move(decoded));
    } else {
        result.error = decoded.error;
    }
    // Posted to this object: dropped unread if it is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, generation, result] { take(generation, result); }, Qt::QueuedConnection);
    if (!result.audio) return;

    // The waveform is shown already; the onsets take a few times longer.
    std::atomic<bool> cancel = false;
    const std::stop_callback onStop(stop, [&cancel] { cancel.store(true); });
    const media::MonoAudio& audio = *result.audio;
    analysis::StartEvidence found = analysis::findStartEvidence(audio.samples, audio.rate, &cancel);
    if (!found.ok()) return;  // stopped, or no detector: the song just has no onsets to snap to
    auto onsets = std::make_shared<const analysis::StartEvidence>(std::move(found));
    QMetaObject::invokeMethod(
        this, [this, generation, onsets] { takeOnsets(generation, onsets); }, Qt::QueuedConnection);
}

void SongAnalysis::take(quint64 generation, const Result& result) {
    if (generation != m_generation) return;  // a song since replaced
    m_audio = result.audio;
    m_envelope = result.envelope;
    m_error = result.error;
    m_note = result.note;
    m_state = result.error.isEmpty() ? State::Ready : State::Failed;
    reapFinished();
    emit stateChanged();
}

void SongAnalysis::takeOnsets(quint64 generation, const std::shared_ptr<const analysis::StartEvidence>& onsets) {
    if (generation != m_generation) return;
    m_onsets = onsets;
    reapFinished();
    emit onsetsFound();
}

void SongAnalysis::reapFinished() {
    std::erase_if(m_readers, [](const Reader& reader) { return reader.done->load(); });
}

}  // namespace syllabeat::editor
