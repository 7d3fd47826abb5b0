#pragma once
// Lowers the voice of a song that has the singer on it: what is panned to the centre in the
// voice band. The song is split into mid and side (M = (L+R)/2, S = (L-R)/2); the mid's band
// from about 150 Hz to 8 kHz is scaled by how much of the voice is kept, while the mid's bass,
// its highs and the side pass, so the bass, the kick and what is panned aside stay.
//
// Filters: two Linkwitz-Riley crossovers (each two RBJ-cookbook Butterworth biquads) make the
// band; their low and high parts add up to an all-pass, so the path is computed as the
// all-pass less the part of the band taken out, and at every setting the magnitude outside
// the band is the song's own. The side's band is lifted as the mid's is lowered, so that an
// instrument panned hard to one side (half of which is in the mid) keeps its loudness.
//
// Decode thread only: no allocation, no lock. A new setting glides over kRampFrames; at the
// full voice of a song without a separate side the samples pass untouched.

#include <array>
#include <cstdint>

namespace syllabeat::media {

class VocalReduction {
public:
    enum class Channels {
        Unknown,    // not enough sound yet to tell
        Identical,  // every frame so far has the same left and right: a mono song
        Differ,     // the song has a side: its centre can be lowered
    };
    static constexpr int kFullVoice = 100;
    static constexpr int kRampFrames = 882;  // 20 ms at 44.1 kHz: quick, yet without a click
    static constexpr double kLowHz = 150.0;
    static constexpr double kHighHz = 8000.0;

    VocalReduction();

    // Per cent of the centre voice kept (0..100); reached over kRampFrames.
    void setKeep(int percent);
    int keep() const { return m_keepPercent; }
    // At once, without the glide: a start that does not continue what was heard.
    void snap();
    // A new song: nothing is known of its channels.
    void newSong();
    // The filters forget what they held (a jump to another place in the song).
    void resetFilters();
    // True while the filters shape the sound (then a restart should warm them first).
    bool filtering() const { return m_wet.value > 0.0 || m_wet.target > 0.0; }
    // Runs the filters over audio that comes just before where the sound will start, so that
    // they hold what they would have held; the audio itself is left alone.
    void warm(const float* interleaved, int frames);
    // Interleaved stereo in place.
    void process(float* interleaved, int frames);

    Channels channels() const;

private:
    struct Biquad {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double z1 = 0.0, z2 = 0.0;
        double step(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    // One of mid and side: its band and its all-pass.
    struct Path {
        std::array<Biquad, 4> band;  // high-pass at kLowHz twice, low-pass at kHighHz twice
        std::array<Biquad, 2> pass;  // the crossovers' sum: all-pass at kLowHz, then at kHighHz
        void reset();
        // The all-passed input and its band.
        void step(double x, double& passed, double& banded);
    };
    struct Ramp {
        double value = 1.0;
        double target = 1.0;
        double increment = 0.0;
        int left = 0;
        void set(double to);
        void snap();
        double next() {
            if (left > 0 && --left == 0)
                value = target;
            else if (left > 0)
                value += increment;
            return value;
        }
    };
    void look(const float* interleaved, int frames);
    void aim();

    Path m_mid;
    Path m_side;
    bool m_filtersStale = true;
    int m_keepPercent = kFullVoice;
    Ramp m_keep;           // the mid band's gain
    Ramp m_lift;           // the side band's gain
    Ramp m_wet{0.0, 0.0};  // 0: the song as it is, 1: the filtered sound
    bool m_differ = false;
    int64_t m_identicalFrames = 0;
};

}  // namespace syllabeat::media
