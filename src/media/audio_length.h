#pragma once
// How long an audio file plays, before it is set: the length set file would report (the
// decoder's count of the file's samples, the tempo map's end for MIDI), without opening an
// output or a synthesiser.

#include <QString>

namespace syllabeat::media {

// Seconds; 0 when the file cannot be played or its length is not known until it is decoded.
double audioLengthSeconds(const QString& path);

}  // namespace syllabeat::media
