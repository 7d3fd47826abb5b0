#include "media/wav_declared_length.h"

#include <QFile>
#include <cstdint>

namespace syllabeat::media {

namespace {
uint32_t le16(const QByteArray& b, qsizetype at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]))
                                                                    << 8;
}
uint32_t le32(const QByteArray& b, qsizetype at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
}  // namespace

double wavDeclaredSeconds(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0.0;
    const QByteArray head = file.read(64 * 1024);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return 0.0;
    double framesPerByte = 0.0;
    uint32_t rate = 0;
    qsizetype at = 12;
    while (at + 8 <= head.size()) {
        const QByteArray id = head.mid(at, 4);
        const uint32_t size = le32(head, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= head.size()) {
            const uint32_t tag = le16(head, body);
            rate = le32(head, body + 4);
            const uint32_t blockAlign = le16(head, body + 12);
            if ((tag == 1 || tag == 3 || tag == 0xFFFE) && blockAlign > 0) {
                framesPerByte = 1.0 / blockAlign;
            } else if ((tag == 2 || tag == 0x11) && blockAlign > 0 && body + 20 <= head.size() &&
                       le16(head, body + 16) >= 2) {
                framesPerByte = static_cast<double>(le16(head, body + 18)) / blockAlign;  // ADPCM blocks
            }
        }
        if (id == "data") {
            if (framesPerByte <= 0.0 || rate == 0 || size == 0 || size == 0xFFFFFFFFu) return 0.0;
            return size * framesPerByte / rate;
        }
        at = body + static_cast<qsizetype>(size) + (size & 1u);
    }
    return 0.0;
}

}  // namespace syllabeat::media
