#pragma once
// The decode thread's side of a start: the decoder, its voice lowered when the user asks,
// stretched when the speed is not 1.0 or the key is changed, cut into chunks that each carry
// the source time of their first frame.

#include <QString>
#include <memory>
#include <vector>

#include "media/chunk_ring.h"
#include "media/decoder.h"
#include "media/stretcher.h"
#include "media/vocal_reduction.h"

namespace syllabeat::media {

class TimedSource {
public:
    enum class Fill { Ok, Last, Failed };

    void setDecoder(std::unique_ptr<Decoder> decoder);
    bool hasDecoder() const { return m_decoder != nullptr; }

    // The next chunk starts at this source time and plays at this speed, this many semitones
    // up (or down, when negative). Continuous: it goes on from what was heard, so a new
    // amount of voice glides in from the last one instead of starting at once.
    bool restart(double sourceSeconds, double rate, int semitones, int vocalsPercent = VocalReduction::kFullVoice,
                 bool continuous = false);
    // Per cent of the centre voice kept from the next chunk on (reached over a few ms).
    void setVocals(int percent) { m_vocals.setKeep(percent); }
    VocalReduction::Channels channels() const { return m_vocals.channels(); }
    Fill fill(Chunk& chunk, QString* error);

    double lengthSeconds() const { return m_decoder ? m_decoder->durationSeconds() : 0.0; }

private:
    Fill fillDirect(Chunk& chunk, QString* error);
    Fill fillStretched(Chunk& chunk, QString* error);
    // The filters hear the moments before the start, as they did when the song played there.
    void warmVocals(double start);

    std::unique_ptr<Decoder> m_decoder;
    VocalReduction m_vocals;
    Stretcher m_stretcher;
    bool m_stretching = false;
    double m_rate = 1.0;
    double m_sourcePerDecoded = 1.0;  // stretched: source seconds per decoded second
    double m_source = 0.0;            // direct: source time of the next frame
    double m_anchor = 0.0;            // stretched: source time of the restart
    int64_t m_stretchedOut = 0;       // stretched: frames received since the restart
    bool m_inputEnded = false;
    bool m_ended = false;
    std::vector<float> m_input;
};

}  // namespace syllabeat::media
