#pragma once
// What a song's sound tells about where its syllables may start: every onset two sensitive aubio
// searches find (a syllable start is nearly always among them, with several strays for each) and
// every place the voice band's pitch sets in or steps (which finds most of the starts the searches
// miss), how strong each search found it, the song's loudness in the voice band and above it, and
// how surely it holds a pitch. The snap weighs these around a tapped time to pick the start the
// person meant.

#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "analysis/level_track.h"
#include "analysis/voicing_track.h"

namespace syllabeat::analysis {

struct StartCandidate {
    double timeS = 0.0;
    float hfcStrength = -1.0f;   // -1: the hfc search found nothing within 10 ms
    float fluxStrength = -1.0f;  // -1: the spectral-flux search found nothing within 10 ms
    bool pitchSetsIn = false;    // the voice band's pitch sets in or steps within 10 ms
    // How noise-like the song's spectrum is over the 20 ms from here, 150 Hz to 8 kHz: 0 (one
    // tone) to 1 (white noise). A vowel, m, n, l or r measures 0.001 and less, a recorded snare's
    // attack 0.03-0.04, a stop's burst or a hiss 0.1-0.5.
    float flatness = 0.0f;
};

// The song's quiet against its loud in the voice band: the level only a tenth of it is quieter
// than, less the level only a twentieth of it is louder than. A voice alone rests in silence (or
// a room's hush) between its phrases, 60 dB and more under its syllables, and a pad kept well under
// the voice 35 to 42 dB; a backing played as loud as the voice, or louder, keeps the quiet within
// 10 to 29 dB of the loud, even a sparse drum kit's.
inline constexpr float kBackingFillsTheQuietDb = -32.0f;
// Of a song's sound (within 30 dB of its loud), the share yinfast is sure holds a pitch: half and
// more for a voice singing, a third for one word spoken with a long hiss, a seventh for a drum kit.
inline constexpr float kLeastPitchedShare = 0.25f;

struct StartEvidence {
    std::vector<StartCandidate> candidates;  // in time order, at least 1 ms apart
    LevelTrack voice;                        // 150-3000 Hz
    LevelTrack hiss;                         // above 3000 Hz
    float quietDb = -180.0f;                 // the level a tenth of the voice band lies under
    float loudDb = 0.0f;                     // the level a twentieth of it lies over
    float pitchedShare = 0.0f;               // of the song's sound, the share that holds a pitch
    VoicingTrack voicing;                    // how surely the voice band holds a pitch
    bool cancelled = false;
    std::string error;  // a plain sentence when the searches could not be set up

    bool ok() const { return !cancelled && error.empty(); }
    float quietUnderLoudDb() const { return quietDb - loudDb; }
    // Something plays between the syllables nearly as loud as they are: a beat, chords.
    bool backingFillsTheQuiet() const { return quietUnderLoudDb() > kBackingFillsTheQuietDb; }
    // Enough of the song is pitched for a voice; a song of drums alone is seldom pitched.
    bool holdsAVoice() const { return pitchedShare >= kLeastPitchedShare; }
    // A voice alone, or over a backing kept well under it: only there does the snap move times.
    // Where a backing plays as loud as the voice between the syllables, every onset of it is a
    // candidate the start model cannot yet tell from a syllable's: held out of training, such
    // songs came out worse snapped than left at the lag. A song of drums alone is silent between
    // its hits, but holds no voice.
    bool voiceStandsAlone() const { return !backingFillsTheQuiet() && holdsAVoice(); }
};

// cancel is looked at every few thousand samples; a cancelled search returns no evidence.
StartEvidence findStartEvidence(std::span<const float> samples, int sampleRate,
                                const std::atomic<bool>* cancel = nullptr);

}  // namespace syllabeat::analysis
