#pragma once
// How long a song's audio plays, read from its container with FFmpeg's libavformat (no
// decoding), for the lengths the queue's waits add up.

#include <cstdint>
#include <optional>
#include <string>

namespace syllabeat::librarytool {

// Milliseconds, or nothing when FFmpeg cannot open the file or it states no duration.
std::optional<std::int64_t> readAudioLengthMs(const std::string& path);

}  // namespace syllabeat::librarytool
