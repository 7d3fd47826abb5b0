#pragma once
// Damaged copies of the committed audio fixtures, made at test time: a byte changed, a
// header field set to an absurd value, the file cut at some point. Each case names what it
// does to which fixture, so that a table of them reads as a list of damages.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "media_fixtures.h"

namespace syllabeat::media::testing {

using Damage = std::function<void(QByteArray&)>;

// Bytes of a fixture, or an exception naming it (a missing fixture fails the test).
inline QByteArray fixtureBytes(const char* file) {
    QFile in(fixturePath(file));
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("missing fixture ") + file);
    return in.readAll();
}

inline void putByte(QByteArray& bytes, qsizetype at, uint8_t value) {
    if (at < 0 || at >= bytes.size()) throw std::out_of_range("byte edit outside the file");
    bytes[at] = static_cast<char>(value);
}

inline void putLe(QByteArray& bytes, qsizetype at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) putByte(bytes, at + i, static_cast<uint8_t>(value >> (8 * i)));
}

inline void putBe(QByteArray& bytes, qsizetype at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) putByte(bytes, at + i, static_cast<uint8_t>(value >> (8 * (width - 1 - i))));
}

inline void putFloatLe(QByteArray& bytes, qsizetype at, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putLe(bytes, at, bits, 4);
}

// The damages a table is made of.
inline Damage setLe(qsizetype at, uint64_t value, int width) {
    return [=](QByteArray& b) { putLe(b, at, value, width); };
}
inline Damage setBe(qsizetype at, uint64_t value, int width) {
    return [=](QByteArray& b) { putBe(b, at, value, width); };
}
inline Damage setBytes(qsizetype at, QByteArray value) {
    return [=](QByteArray& b) {
        for (qsizetype i = 0; i < value.size(); ++i) putByte(b, at + i, static_cast<uint8_t>(value[i]));
    };
}
// Replaces `count` bytes at `at` inside a chunk whose big-endian 32-bit length is at
// `lengthField`, and corrects that length: the rest of the file stays in step.
inline Damage replaceInChunk(qsizetype at, qsizetype count, QByteArray with, qsizetype lengthField) {
    return [=](QByteArray& b) {
        if (at + count > b.size() || lengthField + 4 > b.size()) throw std::out_of_range("edit outside the file");
        uint64_t length = 0;
        for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<uint8_t>(b[lengthField + i]);
        b.replace(at, count, with);
        putBe(b, lengthField, length + static_cast<uint64_t>(with.size() - count), 4);
    };
}
// Keeps this share of the file (0.05: the first 5 %).
inline Damage keepShare(double share) {
    return [=](QByteArray& b) { b.truncate(static_cast<qsizetype>(std::floor(b.size() * share))); };
}
inline Damage keepBytes(qsizetype bytes) {
    return [=](QByteArray& b) { b.truncate(bytes); };
}
// Changes a byte, after checking that it holds what the case expects there.
inline Damage changeByte(qsizetype at, uint8_t expected, uint8_t value) {
    return [=](QByteArray& b) {
        if (at >= b.size() || static_cast<uint8_t>(b[at]) != expected)
            throw std::runtime_error("the fixture does not hold the byte this case changes");
        putByte(b, at, value);
    };
}

// Writes damaged copies into a temporary folder that lives as long as this object.
class DamagedCopies {
public:
    DamagedCopies() {
        if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
    }
    // The copy keeps the fixture's name (its extension included) after a prefix.
    QString make(const char* fixture, const Damage& damage, const QString& prefix = QStringLiteral("damaged_")) {
        QByteArray bytes = fixtureBytes(fixture);
        if (damage) damage(bytes);
        const QString path = m_dir.filePath(prefix + QString::fromUtf8(fixture));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the damaged copy");
        return path;
    }

private:
    QTemporaryDir m_dir;
};

// The committed MP3 fixtures' frame headers, as the damage cases need them.
// In vbr.mp3 the frame whose header ends at this byte is joint stereo (0x64); its channel
// mode bits set to mono (0xe4) make that one frame mono in a stereo stream.
inline constexpr qsizetype kVbrModeByte = 15406;

// cbr.mp3 (128 kbit/s, 44.1 kHz): one frame in the middle re-labelled 48 kHz and cut to a
// 48 kHz frame's length, so that the stream stays in step after it.
inline void oneFrameAt48kHz(QByteArray& bytes) {
    const QByteArray header("\xff\xfb\x92\x64", 4);  // 128 kbit/s, 44.1 kHz, padded, joint stereo
    const qsizetype at = bytes.indexOf(header, bytes.size() / 2);
    if (at < 0) throw std::runtime_error("cbr.mp3 has no padded frame in its second half");
    bytes[at + 2] = static_cast<char>(0x96);  // the same bit rate at 48 kHz
    constexpr qsizetype k441Length = 418;     // 144 * 128000 / 44100 + padding
    constexpr qsizetype k48Length = 385;      // 144 * 128000 / 48000 + padding
    bytes.remove(at + k48Length, k441Length - k48Length);
}

// Float samples that are no sound (NaN, infinities, absurd values) written over some of
// float32.wav's samples (mono, its data from byte 58). Returns the sample indices written.
inline std::vector<int64_t> writeNonFiniteSamples(QByteArray& bytes) {
    constexpr qsizetype kData = 58;
    const float damaged[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 3.0e38f, -1.0e30f};
    std::vector<int64_t> indices;
    const int64_t samples = (bytes.size() - kData) / 4;
    for (int64_t i = 1000, k = 0; i < samples; i += 4999, ++k) {
        putFloatLe(bytes, kData + i * 4, damaged[k % 5]);
        indices.push_back(i);
    }
    return indices;
}

}  // namespace syllabeat::media::testing
