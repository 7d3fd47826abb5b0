#pragma once
// A whole song decoded to one channel at a chosen rate, for analysis rather than listening:
// the waveform of the edit dialog and the timing aids read the same samples. Runs on any
// thread; the caller may stop it at any block.

#include <QString>
#include <QStringList>
#include <functional>
#include <stop_token>
#include <vector>

namespace syllabeat::media {

struct MonoAudio {
    std::vector<float> samples;  // the mean of left and right, -1..1
    int rate = 0;                // samples per second
    QString error;               // not empty: nothing was decoded, and this says why
    bool stopped = false;        // the caller asked to stop before the end
    // Not empty: the song could not be read past readToSeconds, and `samples` hold what was
    // read before; this says why, as the end of a sentence that starts with the file's name
    // ("is damaged: its data cannot be read").
    QString damage;
    double readToSeconds = 0.0;

    bool ok() const { return error.isEmpty() && !stopped; }
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

struct MonoDecodeOptions {
    int rate = 22050;  // 1000..44100
    // Sampled files are cut into this many stretches decoded side by side (the decoders
    // seek sample-exactly); 0: one per core, at most 8. A synthesised (MIDI) song is
    // always rendered in one go, since a note sounding at a cut would be lost.
    int slices = 0;
    QStringList soundFonts;  // empty: Debian's places
    // Called after each block, on whichever thread decoded it, with the seconds of the song
    // decoded so far by all of them. May be empty.
    std::function<void(double)> progress;
};

// Decodes the file through the engine's decoders. Checks `stop` between blocks of about
// a tenth of a second of sound. A file that fails part-way gives what was read up to there,
// with the damage; one of which nothing can be read, an error.
MonoAudio decodeMono(const QString& path, const MonoDecodeOptions& options, std::stop_token stop = {});

}  // namespace syllabeat::media
