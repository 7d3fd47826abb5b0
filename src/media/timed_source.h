#pragma once
// The decode thread's side of a start: the decoder, its voice lowered when the user asks,
// stretched when the speed is not 1.0 or the key is changed, cut into chunks that each carry
// the source time of their first frame. A guide (a second recording of the song, on the same
// timeline) is decoded in step with it into the same chunks.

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

    // A new song: its guide, if any, goes with the old one.
    void setDecoder(std::unique_ptr<Decoder> decoder);
    bool hasDecoder() const { return m_decoder != nullptr; }
    // The song's guide from the next restart on (null: none). Both play at the engine's rate.
    void setGuide(std::unique_ptr<Decoder> guide);
    bool hasGuide() const { return m_guide != nullptr; }

    // The next chunk starts at this source time and plays at this speed, this many semitones
    // up (or down, when negative). Continuous: it goes on from what was heard, so a new
    // amount of voice glides in from the last one instead of starting at once.
    bool restart(double sourceSeconds, double rate, int semitones, int vocalsPercent = VocalReduction::kFullVoice,
                 bool continuous = false);
    // Per cent of the centre voice kept from the next chunk on (reached over a few ms).
    void setVocals(int percent) {
        m_vocals.setKeep(percent);
        m_guideVocals.setKeep(percent);
    }
    VocalReduction::Channels channels() const { return m_vocals.channels(); }
    Fill fill(Chunk& chunk, QString* error);

    // The longer of the file and its guide.
    double lengthSeconds() const;

private:
    // Frames of the song's timeline into `file` and, with a guide, `guide`: each padded with
    // silence past its own end, so that the shorter one is silent while the longer plays on.
    ReadResult read(float* file, float* guide, int frames);
    Fill fillDirect(Chunk& chunk, QString* error);
    Fill fillStretched(Chunk& chunk, QString* error);
    // The filters hear the moments before the start, as they did when the song played there.
    void warmVocals(double start);

    std::unique_ptr<Decoder> m_decoder;
    std::unique_ptr<Decoder> m_guide;
    bool m_fileEnded = false;
    bool m_guideEnded = false;
    VocalReduction m_vocals;
    VocalReduction m_guideVocals;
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
    std::vector<float> m_guideInput;
    std::vector<float> m_wide;  // the file's and the guide's frames side by side, for SoundTouch
};

}  // namespace syllabeat::media
