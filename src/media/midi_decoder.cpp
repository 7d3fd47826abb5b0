#include "media/midi_decoder.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/engine_format.h"

namespace syllabeat::media {

namespace {

// FluidSynth prints to stderr by default; the engine says what matters through its messages.
void quietLog(int, const char*, void*) {}

void silenceFluidLogs() {
    static const bool done = [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, quietLog, nullptr);
        return true;
    }();
    (void)done;
}

}  // namespace

std::unique_ptr<MidiDecoder> MidiDecoder::create(MidiTempoMap map, const QString& soundFont, QString* error) {
    silenceFluidLogs();
    std::unique_ptr<MidiDecoder> decoder(new MidiDecoder(std::move(map)));
    decoder->m_settings = new_fluid_settings();
    if (decoder->m_settings == nullptr) {
        *error = QStringLiteral("the MIDI synthesiser cannot be started");
        return nullptr;
    }
    fluid_settings_setnum(decoder->m_settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(decoder->m_settings, "synth.cpu-cores", 1);
    fluid_settings_setint(decoder->m_settings, "synth.threadsafe-api", 0);
    // The player advances with the samples we render, not with the wall clock: the clock
    // then follows what is heard exactly, at every speed.
    fluid_settings_setstr(decoder->m_settings, "player.timing-source", "sample");
    fluid_settings_setint(decoder->m_settings, "player.reset-synth", 0);
    decoder->m_synth = new_fluid_synth(decoder->m_settings);
    if (decoder->m_synth == nullptr) {
        *error = QStringLiteral("the MIDI synthesiser cannot be started");
        return nullptr;
    }
    if (fluid_synth_sfload(decoder->m_synth, soundFont.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        *error = QStringLiteral("the sound font %1 cannot be loaded").arg(soundFont);
        return nullptr;
    }
    if (!decoder->startPlayerAt(0)) {
        *error = QStringLiteral("the MIDI player cannot read it");
        return nullptr;
    }
    return decoder;
}

MidiDecoder::~MidiDecoder() {
    if (m_player) {
        fluid_player_stop(m_player);
        delete_fluid_player(m_player);
    }
    if (m_synth) delete_fluid_synth(m_synth);
    if (m_settings) delete_fluid_settings(m_settings);
}

bool MidiDecoder::startPlayerAt(int64_t tick) {
    // A fresh player for every start: FluidSynth refuses a second seek before a block has
    // been rendered, and a finished player does not start again by seeking.
    if (m_player) {
        fluid_player_stop(m_player);
        delete_fluid_player(m_player);
        m_player = nullptr;
    }
    fluid_synth_all_sounds_off(m_synth, -1);
    m_player = new_fluid_player(m_synth);
    if (m_player == nullptr) return false;
    const QByteArray& smf = m_map.smf();
    if (fluid_player_add_mem(m_player, smf.constData(), static_cast<size_t>(smf.size())) != FLUID_OK) return false;
    fluid_player_set_tempo(m_player, FLUID_PLAYER_TEMPO_INTERNAL, m_rate);
    // Seek while the player is still READY: once playing, it refuses ticks beyond a length
    // it learns only when the first block is rendered.
    if (tick > 0 && fluid_player_seek(m_player, static_cast<int>(tick)) != FLUID_OK) return false;
    if (fluid_player_play(m_player) != FLUID_OK) return false;
    m_position = m_map.secondsAt(tick);
    return true;
}

ReadResult MidiDecoder::read(float* out, int frames) {
    ReadResult result;
    const double length = m_map.lengthSeconds();
    const double perFrame = m_rate / kSampleRate;
    const int64_t left = static_cast<int64_t>(std::ceil((length - m_position) / perFrame - 1e-9));
    const int take = static_cast<int>(std::clamp<int64_t>(left, 0, frames));
    if (take > 0 && fluid_synth_write_float(m_synth, take, out, 0, kChannels, out, 1, kChannels) != FLUID_OK) {
        result.status = ReadResult::Status::Failed;
        result.error = QStringLiteral("cannot be rendered by the MIDI synthesiser");
        return result;
    }
    result.frames = take;
    m_position += take * perFrame;
    if (take < frames) result.status = ReadResult::Status::End;
    return result;
}

bool MidiDecoder::seek(double seconds) {
    const double target = std::clamp(seconds, 0.0, m_map.lengthSeconds());
    const int64_t tick = m_map.tickAt(target);
    if (!startPlayerAt(tick)) return false;
    // The player starts on the tick at or before the target; the few frames between are
    // rendered and dropped so that the next read starts at the target itself.
    const double perFrame = m_rate / kSampleRate;
    int64_t drop = static_cast<int64_t>(std::llround((target - m_position) / perFrame));
    float scratch[2 * 256];
    while (drop > 0) {
        const int n = static_cast<int>(std::min<int64_t>(drop, 256));
        if (fluid_synth_write_float(m_synth, n, scratch, 0, kChannels, scratch, 1, kChannels) != FLUID_OK) return false;
        drop -= n;
    }
    m_position = target;
    return true;
}

void MidiDecoder::setRate(double rate) {
    m_rate = rate;
    if (m_player) fluid_player_set_tempo(m_player, FLUID_PLAYER_TEMPO_INTERNAL, rate);
}

}  // namespace syllabeat::media
