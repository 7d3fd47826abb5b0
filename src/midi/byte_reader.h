#pragma once
// Reads big-endian numbers and variable-length quantities from a range of bytes; reading
// past the range marks the reader failed instead of reading out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace syllabeat::midi::detail {

class ByteReader {
public:
    ByteReader(std::string_view bytes, std::size_t begin, std::size_t end) : m_bytes(bytes), m_at(begin), m_end(end) {}

    bool atEnd() const { return m_at >= m_end; }
    bool failed() const { return m_failed; }
    std::size_t at() const { return m_at; }

    std::uint8_t byte() {
        if (m_at >= m_end) {
            m_failed = true;
            return 0;
        }
        return static_cast<std::uint8_t>(m_bytes[m_at++]);
    }
    std::uint32_t bigEndian(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | byte();
        return value;
    }
    // At most four bytes, as the format allows; a longer one is garbage.
    std::uint32_t varLength() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return value;
        }
        m_failed = true;
        return value;
    }
    void skip(std::size_t count) {
        if (m_end - m_at < count) {
            m_failed = true;
            m_at = m_end;
            return;
        }
        m_at += count;
    }
    std::string_view take(std::size_t count) {
        const std::size_t from = m_at;
        skip(count);
        return m_bytes.substr(from, m_at - from);
    }

private:
    std::string_view m_bytes;
    std::size_t m_at;
    std::size_t m_end;
    bool m_failed = false;
};

}  // namespace syllabeat::midi::detail
