#include "media/audio_engine.h"

#include "media/engine.h"

namespace syllabeat::media {

std::unique_ptr<MediaPlayer> createAudioEngine(const EngineOptions& options, QObject* parent) {
    OutputKind kind = options.output;
    if (qEnvironmentVariable("SYLLABEAT_AUDIO").compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        kind = OutputKind::Null;
    return std::make_unique<AudioEngine>(kind, options.soundFonts, parent);
}

}  // namespace syllabeat::media
