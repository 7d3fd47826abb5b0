#pragma once
// How long a song's audio plays, for the waits the queue adds up: read from the container
// with FFmpeg's libavformat (no decoding), from a zip's member through libarchive, and for
// MIDI from the tempo map of the project's one MIDI reader, as the player times it.

#include <cstdint>

#include "library/library.h"

namespace syllabeat::librarytool {

// Milliseconds, or a sentence saying why the length could not be read.
lyrics::Result<std::int64_t> readSongLengthMs(const library::LengthWanted& song);

}  // namespace syllabeat::librarytool
