#pragma once
// A folder of karaoke songs for the command's tests: UltraStar files, each with a silent WAV
// of its length beside it, as a host's song folder holds them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace syllabeat::librarytool::testing {

// Mono 16-bit silence at 8000 Hz.
inline void writeSilentWav(const std::filesystem::path& path, int seconds) {
    const std::uint32_t rate = 8000;
    const std::uint32_t dataBytes = rate * 2 * static_cast<std::uint32_t>(seconds);
    std::ofstream out(path, std::ios::binary);
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    out << "RIFF";
    put(36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out << "data";
    put(dataBytes, 4);
    out << std::string(dataBytes, '\0');
}

inline void writeSong(const std::filesystem::path& folder, const std::string& stem, const std::string& artist,
                      const std::string& title, int seconds) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (stem + ".txt")) << "#TITLE:" << title << "\n#ARTIST:" << artist << "\n#MP3:" << stem
                                            << ".wav\n#BPM:300\n#GAP:0\n: 0 4 0 La\n: 8 4 0 la\nE\n";
    writeSilentWav(folder / (stem + ".wav"), seconds);
}

}  // namespace syllabeat::librarytool::testing
