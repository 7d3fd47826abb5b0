#include "media/timed_source.h"

#include <algorithm>
#include <cmath>

#include "media/engine_format.h"

namespace syllabeat::media {

namespace {
constexpr int kStretchInputFrames = 1024;
// Enough for the voice filters to settle: their slowest part, at 150 Hz, forgets in ~2 ms.
constexpr int kWarmFrames = kSampleRate / 50;
// A frame of the file and its guide side by side, as SoundTouch stretches them together.
constexpr int kWideChannels = 2 * kChannels;

// Reads what is left of one of the two recordings; past its end, nothing.
ReadResult readLane(Decoder& decoder, bool& ended, float* out, int frames) {
    if (ended) return {0, ReadResult::Status::End, {}};
    ReadResult result = decoder.read(out, frames);
    if (result.status == ReadResult::Status::End) ended = true;
    return result;
}

void silenceFrom(float* out, int from, int to) {
    if (to > from)
        std::fill(out + static_cast<size_t>(from) * kChannels, out + static_cast<size_t>(to) * kChannels, 0.0f);
}
}  // namespace

void TimedSource::setDecoder(std::unique_ptr<Decoder> decoder) {
    m_decoder = std::move(decoder);
    m_guide.reset();
    m_ended = true;
    m_vocals.newSong();
    m_guideVocals.newSong();
}

void TimedSource::setGuide(std::unique_ptr<Decoder> guide) {
    m_guide = std::move(guide);
    m_guideVocals.newSong();
    m_ended = true;  // until the restart that follows places it on the timeline
}

double TimedSource::lengthSeconds() const {
    const double file = m_decoder ? m_decoder->durationSeconds() : 0.0;
    return m_guide ? std::max(file, m_guide->durationSeconds()) : file;
}

bool TimedSource::restart(double sourceSeconds, double rate, int semitones, int vocalsPercent, bool continuous) {
    if (!m_decoder) return false;
    const double start = std::clamp(sourceSeconds, 0.0, lengthSeconds());
    m_rate = rate;
    if (m_decoder->appliesRateItself()) m_decoder->setRate(rate);
    for (VocalReduction* vocals : {&m_vocals, &m_guideVocals}) {
        vocals->setKeep(vocalsPercent);
        if (!continuous) vocals->snap();
        vocals->resetFilters();
    }
    if (m_vocals.filtering()) warmVocals(start);
    // Each recording from the start, or, when it is shorter, silent from its end on.
    m_fileEnded = start >= m_decoder->durationSeconds() && m_guide;
    if (!m_fileEnded && !m_decoder->seek(start)) return false;
    m_guideEnded = m_guide && start >= m_guide->durationSeconds();
    if (m_guide && !m_guideEnded && !m_guide->seek(start)) return false;
    // SoundTouch adds ~0.1 s of delay even at 1.0; at normal speed and key it stays out of
    // the way. A decoder that plays at the speed itself (the synthesizer) leaves SoundTouch
    // only the key, so SoundTouch then works at 1.0 on audio that is already sped up.
    const bool decoderRate = m_decoder->appliesRateItself();
    m_stretching = semitones != 0 || (!decoderRate && rate != 1.0);
    m_sourcePerDecoded = decoderRate ? rate : 1.0;
    if (m_stretching) m_stretcher.reset(decoderRate ? 1.0 : rate, semitones, m_guide ? kWideChannels : kChannels);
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
    if (frames <= 0) return;
    const size_t size = static_cast<size_t>(std::max(frames, kStretchInputFrames)) * kChannels;
    m_input.resize(size);
    if (m_decoder->seek(start - frames * perFrame)) {
        const ReadResult result = m_decoder->read(m_input.data(), frames);
        m_vocals.warm(m_input.data(), result.frames);
    }
    if (m_guide && m_guide->seek(start - frames * perFrame)) {
        const ReadResult result = m_guide->read(m_input.data(), frames);
        m_guideVocals.warm(m_input.data(), result.frames);
    }
}

ReadResult TimedSource::read(float* file, float* guide, int frames) {
    if (!m_guide) {
        ReadResult result = m_decoder->read(file, frames);
        m_vocals.process(file, result.frames);
        return result;
    }
    ReadResult fromFile = readLane(*m_decoder, m_fileEnded, file, frames);
    ReadResult fromGuide = readLane(*m_guide, m_guideEnded, guide, frames);
    const int made = std::max(fromFile.frames, fromGuide.frames);
    silenceFrom(file, fromFile.frames, made);
    silenceFrom(guide, fromGuide.frames, made);
    m_vocals.process(file, made);
    m_guideVocals.process(guide, made);
    if (fromFile.status == ReadResult::Status::Failed) return {made, ReadResult::Status::Failed, fromFile.error};
    if (fromGuide.status == ReadResult::Status::Failed) return {made, ReadResult::Status::Failed, fromGuide.error};
    const bool both = m_fileEnded && m_guideEnded;
    return {made, both ? ReadResult::Status::End : ReadResult::Status::Ok, {}};
}

TimedSource::Fill TimedSource::fill(Chunk& chunk, QString* error) {
    chunk.frames = 0;
    chunk.last = false;
    chunk.hasGuide = m_guide != nullptr;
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
    const ReadResult result = read(chunk.samples.data(), chunk.guide.data(), Chunk::kFrames);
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
    const bool paired = m_guide != nullptr;
    m_input.resize(static_cast<size_t>(kStretchInputFrames) * kChannels);
    if (paired) {
        m_guideInput.resize(m_input.size());
        m_wide.resize(static_cast<size_t>(std::max(kStretchInputFrames, Chunk::kFrames)) * kWideChannels);
    }
    while (m_stretcher.available() < Chunk::kFrames && !m_inputEnded) {
        const ReadResult result = read(m_input.data(), m_guideInput.data(), kStretchInputFrames);
        if (paired) {
            for (int i = 0; i < result.frames * kChannels; i += kChannels)
                for (int c = 0; c < kChannels; ++c) {
                    m_wide[static_cast<size_t>(2 * i + c)] = m_input[static_cast<size_t>(i + c)];
                    m_wide[static_cast<size_t>(2 * i + kChannels + c)] = m_guideInput[static_cast<size_t>(i + c)];
                }
            m_stretcher.put(m_wide.data(), result.frames);
        } else {
            m_stretcher.put(m_input.data(), result.frames);
        }
        if (result.status == ReadResult::Status::Failed) {
            *error = result.error;
            return Fill::Failed;
        }
        if (result.status == ReadResult::Status::End) {
            m_stretcher.finish();
            m_inputEnded = true;
        }
    }
    int frames = 0;
    if (paired) {
        frames = m_stretcher.receive(m_wide.data(), Chunk::kFrames);
        for (int i = 0; i < frames * kChannels; i += kChannels)
            for (int c = 0; c < kChannels; ++c) {
                chunk.samples[static_cast<size_t>(i + c)] = m_wide[static_cast<size_t>(2 * i + c)];
                chunk.guide[static_cast<size_t>(i + c)] = m_wide[static_cast<size_t>(2 * i + kChannels + c)];
            }
    } else {
        frames = m_stretcher.receive(chunk.samples.data(), Chunk::kFrames);
    }
    chunk.sourceStart = m_anchor + m_stretcher.sourceOfOutput(m_stretchedOut) * m_sourcePerDecoded;
    chunk.sourcePerFrame = m_rate / kSampleRate;
    m_stretchedOut += frames;
    if (m_inputEnded) {
        // SoundTouch pads its last output with silence; the file ends where the source does.
        const double end = lengthSeconds();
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
