#pragma once
// Set file's first half: find out what the file is, by its content, and open the decoder
// that plays it, or say in a sentence why it cannot be played.

#include <QString>
#include <QStringList>
#include <memory>

#include "media/decoder.h"

namespace syllabeat::media {

struct OpenedDecoder {
    std::unique_ptr<Decoder> decoder;
    QString error;  // with no decoder: the message for the user
    QString note;   // with a decoder: what the user should learn although it plays (a damaged file)
};

// soundFonts: where to look for a General MIDI sound font, best first.
OpenedDecoder openDecoder(const QString& path, const QStringList& soundFonts);

}  // namespace syllabeat::media
