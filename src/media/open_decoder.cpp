#include "media/open_decoder.h"

#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "media/ffmpeg_decoder.h"
#include "media/midi_decoder.h"
#include "media/midi_file.h"
#include "media/sound_font.h"
#include "midi/midi_file.h"

namespace syllabeat::media {

namespace {

QString notPlayable(const QString& path) {
    return QStringLiteral("%1 is not an audio file this program can play").arg(path);
}

QString damaged(const QString& path, const QString& what) {
    return QStringLiteral("%1 is damaged (%2) and cannot be played").arg(path, what);
}

OpenedDecoder openMidi(const QString& path, QFile& file, const QStringList& soundFonts) {
    OpenedDecoder opened;
    if (file.size() > kMaxMidiBytes) {
        opened.error = notPlayable(path);
        return opened;
    }
    const QByteArray bytes = file.readAll();
    ParsedMidi parsed = MidiTempoMap::parse(bytes);
    if (!parsed.map) {
        opened.error = damaged(path, parsed.damage);
        return opened;
    }
    const QString soundFont = findSoundFont(soundFonts);
    if (soundFont.isEmpty()) {
        opened.error = QStringLiteral(
                           "%1 is a MIDI file, and no General MIDI sound font is installed to play "
                           "it: install the package %2")
                           .arg(path, QLatin1String(kSoundFontPackage));
        return opened;
    }
    QString why;
    const double length = parsed.map->lengthSeconds();
    opened.decoder = MidiDecoder::create(std::move(*parsed.map), soundFont, &why);
    if (!opened.decoder)
        opened.error = QStringLiteral("%1 cannot be played: %2").arg(path, why);
    else if (!parsed.damage.isEmpty())
        opened.note = QStringLiteral("%1 is damaged (%2): it plays what can be read, %3 s in all")
                          .arg(path, parsed.damage)
                          .arg(length, 0, 'f', 1);
    return opened;
}

}  // namespace

OpenedDecoder openDecoder(const QString& path, const QStringList& soundFonts) {
    OpenedDecoder opened;
    const QFileInfo info(path);
    if (!info.exists()) {
        opened.error = QStringLiteral("cannot open %1: no such file").arg(path);
        return opened;
    }
    if (info.isDir()) {
        opened.error = QStringLiteral("cannot open %1: it is a folder").arg(path);
        return opened;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        opened.error =
            QStringLiteral("cannot open %1: %2")
                .arg(path, file.error() == QFileDevice::PermissionsError ? QStringLiteral("permission denied")
                                                                         : QStringLiteral("it cannot be read"));
        return opened;
    }
    const QByteArray head = file.peek(16);
    if (head.isEmpty()) {
        opened.error = notPlayable(path);
        return opened;
    }
    if (midi::looksLikeMidi(std::string_view(head.constData(), size_t(head.size()))))
        return openMidi(path, file, soundFonts);
    file.close();

    FfmpegDecoder::Opened ff = FfmpegDecoder::open(path);
    switch (ff.error) {
    case FfmpegDecoder::OpenError::None:
        opened.decoder = std::move(ff.decoder);
        if (!ff.note.isEmpty()) opened.note = QStringLiteral("%1 %2").arg(path, ff.note);
        break;
    case FfmpegDecoder::OpenError::NotAudio: opened.error = notPlayable(path); break;
    case FfmpegDecoder::OpenError::Unreadable:
        opened.error = QStringLiteral("cannot open %1: %2").arg(path, ff.detail);
        break;
    case FfmpegDecoder::OpenError::Damaged: opened.error = damaged(path, ff.detail); break;
    }
    return opened;
}

}  // namespace syllabeat::media
