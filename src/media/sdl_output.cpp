#include "media/sdl_output.h"

#include <SDL.h>

#include "media/engine_format.h"

namespace syllabeat::media {

bool SdlOutput::open(RenderTarget& target, QString* error) {
    close();
    // SDL would turn SIGTERM and SIGINT into quit events that nobody reads; main() handles them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = QString::fromUtf8(SDL_GetError());
        return false;
    }
    m_subsystemUp = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlOutput::callback;
    m_target = &target;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to what the device wants. Letting it change the
    // buffer size crashes SDL 2.26 when the device is closed.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        *error = QString::fromUtf8(SDL_GetError());
        close();
        return false;
    }
    m_bufferFrames = have.samples > 0 ? have.samples : kBufferFrames;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlOutput::close() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);  // joins SDL's audio thread
        m_device = 0;
    }
    if (m_subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystemUp = false;
    }
}

bool SdlOutput::lost() const { return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED; }

void SdlOutput::callback(void* userdata, uint8_t* stream, int length) {
    auto* self = static_cast<SdlOutput*>(userdata);
    const int frames = length / static_cast<int>(sizeof(float) * kChannels);
    // SDL says nothing of the device's delay: the buffer being filled plays after the one
    // the device is playing (as ffplay counts).
    self->m_target->render(reinterpret_cast<float*>(stream), frames, 2 * static_cast<int64_t>(self->m_bufferFrames));
}

}  // namespace syllabeat::media
