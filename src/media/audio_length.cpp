/*
 * Tells MIDI from other audio by the first bytes, not the file's extension, and asks the tempo map
 * or the decoder for the length.
 */
#include "media/audio_length.h"

#include <QFile>
#include <string_view>

#include "media/ffmpeg_decoder.h"
#include "media/midi_file.h"
#include "midi/midi_file.h"

namespace syllabeat::media {

double audioLengthSeconds(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0.0;
    // peek leaves the position at the start, so readAll below still gets the whole file.
    const QByteArray head = file.peek(16);
    if (head.isEmpty()) return 0.0;
    if (midi::looksLikeMidi(std::string_view(head.constData(), size_t(head.size())))) {
        if (file.size() > kMaxMidiBytes) return 0.0;
        const ParsedMidi parsed = MidiTempoMap::parse(file.readAll());
        return parsed.map ? parsed.map->lengthSeconds() : 0.0;
    }
    file.close();
    const FfmpegDecoder::Opened opened = FfmpegDecoder::open(path);
    return opened.decoder ? opened.decoder->durationSeconds() : 0.0;
}

}  // namespace syllabeat::media
