#include "command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace syllabeat::bench {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("this command failed: " + command);
    }
}

std::vector<float> decodeMono(const std::string& path, int sampleRate) {
    const std::string command =
        "ffmpeg -v error -i " + quoted(path) + " -ac 1 -ar " + std::to_string(sampleRate) + " -f f32le -";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot start: " + command);
    std::vector<float> samples;
    float block[4096];
    std::size_t n = 0;
    while ((n = std::fread(block, sizeof(float), 4096, pipe)) > 0) samples.insert(samples.end(), block, block + n);
    if (pclose(pipe) != 0 || samples.empty()) throw std::runtime_error("ffmpeg could not decode " + path);
    return samples;
}

void encodeMono(const std::vector<float>& samples, int sampleRate, const std::string& path) {
    const std::string raw = path + ".f32";
    {
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(float)));
        if (!out) throw std::runtime_error("cannot write " + raw);
    }
    const bool mp3 = path.ends_with(".mp3");
    run("ffmpeg -v error -y -f f32le -ar " + std::to_string(sampleRate) + " -ac 1 -i " + quoted(raw) +
        (mp3 ? " -c:a libmp3lame -b:a 160k " : " -c:a pcm_s16le ") + quoted(path));
    std::filesystem::remove(raw);
}

}  // namespace syllabeat::bench
