/*
 * Writes a WAV with short clicks at known times and finds those clicks again in recorded samples
 * by correlation. The writer and the finder take the waveform from the same clickShape, so an
 * unchanged click matches its template exactly apart from rounding. findClick slides the template
 * over a window around the expected frame and hands over to findPitchedClick when the key was
 * changed, since the plain template no longer fits then. Both return -1 when the best match is
 * weaker than half of a whole click.
 */
#include "click_track.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace syllabeat::bench {

namespace {

constexpr int kRate = 44100;

// Low byte first whatever the host's byte order, as RIFF requires: 44100, 0xAC44, goes out as 44
// AC.
void put16(QByteArray& b, uint16_t v) { b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8)); }
void put32(QByteArray& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

}  // namespace

// A half-sine envelope lets the tone rise from zero and fall back, so the click has no hard edges.
// The peak stays within 0.8 of full scale, so converting to 16 bits cannot overflow.
std::vector<float> clickShape() {
    std::vector<float> click(kClickFrames);
    for (int i = 0; i < kClickFrames; ++i)
        click[static_cast<size_t>(i)] =
            static_cast<float>(std::sin(2 * M_PI * 2000.0 * i / kRate) * std::sin(M_PI * i / kClickFrames) * 0.8);
    return click;
}

bool writeClickWav(const QString& path, double seconds) {
    const auto frames = static_cast<uint32_t>(seconds * kRate);
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2, 0);
    const std::vector<float> click = clickShape();
    // The 0.02 s margin is longer than a 10 ms click, so the copy below stays inside pcm. With
    // seconds = 1.0 the clicks start at 0.5 and 0.75.
    for (double at = kFirstClick; at + 0.02 < seconds; at += kClickInterval) {
        const auto start = static_cast<size_t>(std::llround(at * kRate));
        for (int i = 0; i < kClickFrames; ++i) {
            const auto v = static_cast<int16_t>(click[static_cast<size_t>(i)] * 32767);
            pcm[(start + static_cast<size_t>(i)) * 2] = v;
            pcm[(start + static_cast<size_t>(i)) * 2 + 1] = v;
        }
    }
    QByteArray out("RIFF");
    // The RIFF size leaves out its own eight-byte chunk header: 36 bytes of headers plus 4 bytes a
    // frame, so one second gives 36 + 176400 = 176436.
    put32(out, 36 + frames * 4);
    out.append("WAVEfmt ");
    put32(out, 16), put16(out, 1), put16(out, 2), put32(out, kRate), put32(out, kRate * 4);
    put16(out, 4), put16(out, 16);
    out.append("data");
    put32(out, frames * 4);
    out.append(reinterpret_cast<const char*>(pcm.data()), static_cast<qsizetype>(pcm.size() * 2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

namespace {

// The click as a key change leaves it, matched in quadrature.
int64_t findPitchedClick(const std::vector<float>& mono, int stride, int64_t expected, int64_t window, double pitch) {
    // A higher key makes the click shorter: six semitones up is a pitch of about 1.414, so 441
    // frames become 312.
    const auto frames = static_cast<int>(std::lround(kClickFrames / pitch));
    std::vector<double> cosine(static_cast<size_t>(frames));
    std::vector<double> sine(static_cast<size_t>(frames));
    double energy = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double envelope = std::sin(M_PI * i / frames) * 0.8;
        const double phase = 2 * M_PI * 2000.0 * pitch * i / kRate;
        cosine[static_cast<size_t>(i)] = envelope * std::cos(phase);
        sine[static_cast<size_t>(i)] = envelope * std::sin(phase);
        energy += sine[static_cast<size_t>(i)] * sine[static_cast<size_t>(i)];
    }
    const int64_t length = static_cast<int64_t>(mono.size()) / stride;
    double best = -1.0;
    int64_t bestFrame = -1;
    for (int64_t f = std::max<int64_t>(0, expected - window); f < std::min(length - frames, expected + window); ++f) {
        double re = 0.0;
        double im = 0.0;
        for (int i = 0; i < frames; i += 2) {
            const double v = mono[static_cast<size_t>((f + i) * stride)];
            re += v * cosine[static_cast<size_t>(i)];
            im += v * sine[static_cast<size_t>(i)];
        }
        // The phase is unknown, so the sine and cosine sums are combined: whatever one loses to a
        // phase shift the other gains, and the magnitude stays about the same.
        const double magnitude = std::hypot(re, im);
        if (magnitude > best) {
            best = magnitude;
            bestFrame = f;
        }
    }
    // An empty search range leaves best at -1, which also falls below the threshold and gives -1.
    return best < 0.5 * energy / 2 ? -1 : bestFrame;
}

}  // namespace

// Reads one channel of interleaved samples: stride is the number of channels, and positions are
// frames, not samples. The template and its energy are computed on the first call and kept.
int64_t findClick(const std::vector<float>& mono, int stride, int64_t expected, int64_t window, double pitch) {
    if (pitch != 1.0) return findPitchedClick(mono, stride, expected, window, pitch);
    static const std::vector<float> click = clickShape();
    static const double energy = [] {
        double sum = 0.0;
        for (float v : click) sum += static_cast<double>(v) * v;
        return sum;
    }();
    const int64_t frames = static_cast<int64_t>(mono.size()) / stride;
    double best = -1.0;
    int64_t bestFrame = -1;
    for (int64_t f = std::max<int64_t>(0, expected - window); f < std::min(frames - kClickFrames, expected + window);
         ++f) {
        double sum = 0.0;
        for (int i = 0; i < kClickFrames; i += 2)
            sum += static_cast<double>(mono[static_cast<size_t>((f + i) * stride)]) * click[static_cast<size_t>(i)];
        // The comparison is strict, so the earliest of equal scores wins. The sign counts: an
        // inverted click scores negative and is not found.
        if (sum > best) {
            best = sum;
            bestFrame = f;
        }
    }
    // Half the samples are summed: a whole click scores energy / 2.
    return best < 0.5 * energy / 2 ? -1 : bestFrame;
}

// Nearest rank, without interpolation: for five values and p = 0.5, ceil(2.5) - 1 = 2 picks the
// third smallest. Sorting works on the function's own copy.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(std::ceil(p * values.size())) - 1);
    return values[index];
}

}  // namespace syllabeat::bench
