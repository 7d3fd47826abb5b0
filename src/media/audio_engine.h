#pragma once
// The real audio engine behind the MediaPlayer interface.

#include <QStringList>
#include <memory>

#include "media_player.h"

namespace syllabeat::media {

enum class OutputKind {
    Automatic,  // the desktop's sound server (libpulse), else SDL, else the null output
    Pulse,      // the sound server through libpulse only (PulseAudio, or PipeWire's Pulse service)
    Sdl,        // SDL only (tests of the SDL path use SDL's dummy driver)
    Null,       // our steady-clock output, no device
};

struct EngineOptions {
    OutputKind output = OutputKind::Automatic;
    // Where to look for a General MIDI sound font, best first; empty: Debian's places.
    QStringList soundFonts;
};

// The environment variable SYLLABEAT_AUDIO=null forces the null output whatever the options
// say (machines without sound, the smoke test).
std::unique_ptr<MediaPlayer> createAudioEngine(const EngineOptions& options = {}, QObject* parent = nullptr);

}  // namespace syllabeat::media
