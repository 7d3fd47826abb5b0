#pragma once
// The length a WAV file's header declares. FFmpeg guesses from the file's size when the
// data chunk runs past the end, which hides a file that was cut short.

#include <QString>

namespace syllabeat::media {

// Seconds the "data" chunk declares (PCM, float and ADPCM), or 0 when the file is no RIFF
// WAVE or declares no usable size.
double wavDeclaredSeconds(const QString& path);

}  // namespace syllabeat::media
