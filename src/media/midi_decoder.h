#pragma once
// MID files (type 0 and 1, karaoke files included) rendered by FluidSynth into our own
// buffers: no audio driver, the player timed by the samples we ask for.

#include <memory>

#include "media/decoder.h"
#include "media/midi_file.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;

namespace syllabeat::media {

class MidiDecoder final : public Decoder {
public:
    // The file's bytes have been read and parsed already; the sound font is a path.
    // Returns null with a message when the synthesiser cannot be set up.
    static std::unique_ptr<MidiDecoder> create(MidiTempoMap map, const QString& soundFont, QString* error);
    ~MidiDecoder() override;
    MidiDecoder(const MidiDecoder&) = delete;
    MidiDecoder& operator=(const MidiDecoder&) = delete;

    double durationSeconds() const override { return m_map.lengthSeconds(); }
    ReadResult read(float* out, int frames) override;
    bool seek(double seconds) override;
    bool appliesRateItself() const override { return true; }
    void setRate(double rate) override;

private:
    explicit MidiDecoder(MidiTempoMap map) : m_map(std::move(map)) {}
    bool startPlayerAt(int64_t tick);

    MidiTempoMap m_map;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_player_t* m_player = nullptr;
    double m_rate = 1.0;
    double m_position = 0.0;  // source seconds of the next frame read
};

}  // namespace syllabeat::media
