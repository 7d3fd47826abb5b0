#pragma once
// The guests' address as a QR code (libqrencode): one pixel a module with the four-module
// quiet zone, black on white, and scaled by a whole number so every module stays a crisp
// square on the screen.

#include <QImage>
#include <QString>

namespace syllabeat::remote {

// A null image when the text cannot be encoded (too long for a QR code).
QImage qrCodeImage(const QString& text);

// The largest whole-number enlargement of code that fits in side pixels (at least 1).
QImage scaledToFit(const QImage& code, int side);

}  // namespace syllabeat::remote
