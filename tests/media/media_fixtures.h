#pragma once
// The committed audio fixtures (scripts/make-media-fixtures.sh), one per format case.

#include <QString>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace syllabeat::media::testing {

struct FormatCase {
    const char* file;      // in tests/fixtures/media
    double lengthSeconds;  // as made by the script
    bool midi;
};

// Names the case in test listings by its file, not by its bytes.
inline void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.file; }

inline const std::vector<FormatCase>& formatCases() {
    static const std::vector<FormatCase> cases = {
        {"cbr.mp3", 3.0, false},      {"vbr.mp3", 3.0, false},       {"pcm16.wav", 3.0, false},
        {"float32.wav", 3.0, false},  {"adpcm_ms.wav", 3.0, false},  {"adpcm_ima.wav", 3.0, false},
        {"wmav1.wma", 3.0, false},    {"wmav2.wma", 3.0, false},     {"pcm16.aif", 3.0, false},
        {"mono22k.aifc", 3.0, false}, {"pcm16.au", 3.0, false},      {"ulaw.au", 3.0, false},
        {"alaw.au", 3.0, false},      {"wav_named.mp3", 3.0, false}, {"type0.mid", 2.333, true},
        {"type1.mid", 6.4, true},     {"karaoke.kar", 2.4, true},
    };
    return cases;
}

inline std::vector<FormatCase> sampledCases() {
    std::vector<FormatCase> cases;
    for (const auto& c : formatCases())
        if (!c.midi) cases.push_back(c);
    return cases;
}

inline QString fixturePath(const char* name) {
    return QStringLiteral(SYLLABEAT_FIXTURES "/media/") + QString::fromUtf8(name);
}

// gtest names may hold letters, digits and underscores only.
inline std::string caseName(const char* file) {
    std::string name(file);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace syllabeat::media::testing
