#pragma once
// A source of the engine's sample format with sample-exact seeking. A decoder is opened on
// the UI thread (so that set file can answer at once) and then used only by the decode thread.

#include <QString>
#include <cstdint>

namespace syllabeat::media {

struct ReadResult {
    enum class Status { Ok, End, Failed };
    int frames = 0;  // frames written, also with End (the last few)
    Status status = Status::Ok;
    QString error;  // with Failed: what the user should learn
};

class Decoder {
public:
    virtual ~Decoder() = default;

    // The length as known so far, in seconds of source time: measured at open, exact once
    // the end has been decoded.
    virtual double durationSeconds() const = 0;

    // Fills up to `frames` frames; fewer only at the end or on a failure.
    virtual ReadResult read(float* out, int frames) = 0;

    // The next read starts exactly at this source time (clamped to the length).
    virtual bool seek(double seconds) = 0;

    // Source seconds per output second. Sampled audio plays at 1.0 and is stretched by the
    // engine; a synthesiser applies the rate itself, so that its notes keep their pitch.
    virtual bool appliesRateItself() const { return false; }
    virtual void setRate(double /*rate*/) {}
};

}  // namespace syllabeat::media
