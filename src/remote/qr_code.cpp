/*
 * Draws a text as a small QR image, one pixel a module, and enlarges it in a separate step.
 */
#include "remote/qr_code.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace syllabeat::remote {

namespace {
constexpr int kQuietZone = 4;
}

QImage qrCodeImage(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets libqrencode pick the smallest symbol that holds the text. The library
    // allocates the result, so it must go back through QRcode_free.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M),
                                                         &QRcode_free);
    if (!code) return {};
    const int modules = code->width;
    const int side = modules + 2 * kQuietZone;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < modules; ++y) {
        uchar* row = image.scanLine(y + kQuietZone);
        for (int x = 0; x < modules; ++x) {
            // libqrencode's lowest bit says whether the module is dark.
            if (code->data[y * modules + x] & 1) row[x + kQuietZone] = 0;
        }
    }
    return image;
}

QImage scaledToFit(const QImage& code, int side) {
    if (code.isNull()) return {};
    // Integer division rounds down: a 33-pixel code in 200 pixels gets factor 6 and is 198 wide.
    // In 20 pixels the factor stays 1 and the image is wider than side.
    const int factor = std::max(1, side / code.width());
    return code.scaled(code.width() * factor, code.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace syllabeat::remote
