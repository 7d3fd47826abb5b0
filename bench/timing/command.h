#pragma once
// The command-line tools the timing benchmark drives: espeak-ng, sox and ffmpeg.

#include <string>
#include <vector>

namespace syllabeat::bench {

std::string quoted(const std::string& text);

// Runs a shell command with its output discarded; throws std::runtime_error when it fails.
void run(const std::string& command);

// The file decoded by ffmpeg to mono float samples at sampleRate, as the engine's decoder will.
std::vector<float> decodeMono(const std::string& path, int sampleRate);

// Encodes mono float samples to a file ffmpeg chooses by its ending (.wav, .mp3).
void encodeMono(const std::vector<float>& samples, int sampleRate, const std::string& path);

}  // namespace syllabeat::bench
