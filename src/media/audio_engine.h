#pragma once
// The real audio engine behind the MediaPlayer interface.

#include <QStringList>
#include <memory>

#include "media_player.h"

namespace syllabeat::media {

enum class OutputKind {
    Automatic,  // the desktop's sound system through SDL; the null output when no device opens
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
