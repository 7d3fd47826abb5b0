#include "media/timed_source.h"

#include <algorithm>
#include <cmath>

#include "media/engine_format.h"

namespace syllabeat::media {

namespace {
constexpr int kStretchInputFrames = 1024;
// Enough for the voice filters to settle: their slowest part, at 150 Hz, forgets in ~2 ms.
constexpr int kWarmFrames = kSampleRate / 50;
}  // namespace

void TimedSource::setDecoder(std::unique_ptr<Decoder> decoder) {
    m_decoder = std::move(decoder);
    m_ended = true;
    m_vocals.newSong();
}

bool TimedSource::restart(double sourceSeconds, double rate, int semitones, int vocalsPercent, bool continuous) {
    if (!m_decoder) return false;
    const double start = std::clamp(sourceSeconds, 0.0, m_decoder->durationSeconds());
    m_rate = rate;
    if (m_decoder->appliesRateItself()) m_decoder->setRate(rate);
    m_vocals.setKeep(vocalsPercent);
    if (!continuous) m_vocals.snap();
    m_vocals.resetFilters();
    if (m_vocals.filtering()) warmVocals(start);
    if (!m_decoder->seek(start)) return false;
    // SoundTouch adds ~0.1 s of delay even at 1.0; at normal speed and key it stays out of
    // the way. A decoder that plays at the speed itself (the synthesizer) leaves SoundTouch
    // only the key, so SoundTouch then works at 1.0 on audio that is already sped up.
    const bool decoderRate = m_decoder->appliesRateItself();
    m_stretching = semitones != 0 || (!decoderRate && rate != 1.0);
    m_sourcePerDecoded = decoderRate ? rate : 1.0;
    if (m_stretching) m_stretcher.reset(decoderRate ? 1.0 : rate, semitones);
    m_source = start;
    m_anchor = start;
    m_stretchedOut = 0;
    m_inputEnded = false;
    m_ended = false;
    return true;
}

void TimedSource::warmVocals(double start) {
    const double perFrame = (m_decoder->appliesRateItself() ? m_rate : 1.0) / kSampleRate;
    const int frames = std::min(kWarmFrames, static_cast<int>(std::floor(start / perFrame)));
    if (frames <= 0 || !m_decoder->seek(start - frames * perFrame)) return;
    m_input.resize(static_cast<size_t>(std::max(frames, kStretchInputFrames)) * kChannels);
    const ReadResult result = m_decoder->read(m_input.data(), frames);
    m_vocals.warm(m_input.data(), result.frames);
}

TimedSource::Fill TimedSource::fill(Chunk& chunk, QString* error) {
    chunk.frames = 0;
    chunk.last = false;
    if (!m_decoder || m_ended) {
        chunk.sourceStart = m_source;
        chunk.sourcePerFrame = 0.0;
        chunk.last = true;
        return Fill::Last;
    }
    return m_stretching ? fillStretched(chunk, error) : fillDirect(chunk, error);
}

TimedSource::Fill TimedSource::fillDirect(Chunk& chunk, QString* error) {
    const double perFrame = (m_decoder->appliesRateItself() ? m_rate : 1.0) / kSampleRate;
    const ReadResult result = m_decoder->read(chunk.samples.data(), Chunk::kFrames);
    m_vocals.process(chunk.samples.data(), result.frames);
    chunk.sourceStart = m_source;
    chunk.sourcePerFrame = perFrame;
    chunk.frames = result.frames;
    m_source += result.frames * perFrame;
    if (result.status == ReadResult::Status::Failed) {
        *error = result.error;
        return Fill::Failed;
    }
    if (result.status == ReadResult::Status::End) {
        chunk.last = true;
        m_ended = true;
        return Fill::Last;
    }
    return Fill::Ok;
}

TimedSource::Fill TimedSource::fillStretched(Chunk& chunk, QString* error) {
    m_input.resize(static_cast<size_t>(kStretchInputFrames) * kChannels);
    while (m_stretcher.available() < Chunk::kFrames && !m_inputEnded) {
        const ReadResult result = m_decoder->read(m_input.data(), kStretchInputFrames);
        m_vocals.process(m_input.data(), result.frames);
        m_stretcher.put(m_input.data(), result.frames);
        if (result.status == ReadResult::Status::Failed) {
            *error = result.error;
            return Fill::Failed;
        }
        if (result.status == ReadResult::Status::End) {
            m_stretcher.finish();
            m_inputEnded = true;
        }
    }
    int frames = m_stretcher.receive(chunk.samples.data(), Chunk::kFrames);
    chunk.sourceStart = m_anchor + m_stretcher.sourceOfOutput(m_stretchedOut) * m_sourcePerDecoded;
    chunk.sourcePerFrame = m_rate / kSampleRate;
    m_stretchedOut += frames;
    if (m_inputEnded) {
        // SoundTouch pads its last output with silence; the file ends where the source does.
        const double end = m_decoder->durationSeconds();
        const double left = (end - chunk.sourceStart) / chunk.sourcePerFrame;
        const int allowed = static_cast<int>(std::clamp(std::ceil(left - 1e-6), 0.0, static_cast<double>(frames)));
        if (allowed < frames || m_stretcher.available() == 0) {
            frames = allowed;
            chunk.last = true;
            m_ended = true;
        }
    }
    chunk.frames = frames;
    return chunk.last ? Fill::Last : Fill::Ok;
}

}  // namespace syllabeat::media
