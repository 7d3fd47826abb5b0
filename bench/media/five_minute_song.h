#pragma once
// A five-minute stereo MP3 made by ffmpeg's command line once per run, for the benchmarks of
// what the editor reads from a song: a chord whose loudness swells and noise, so the encoder
// spends bits as on music, and a short tone twice a second so there are sounds to find.

#include <QString>

namespace syllabeat::bench {

// Exits the program with a message when ffmpeg cannot make it.
const QString& fiveMinuteMp3();

}  // namespace syllabeat::bench
