#pragma once
// Fixed layouts are given in twips: 1440 to the inch, 15 to a pixel at 96 dots per inch.

#include <QRect>
#include <QSize>

namespace syllabeat::ui {

constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    // Round half away from zero, as a layout in whole pixels expects.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

inline QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}
inline QSize twipsSize(int width, int height) { return {twipsToPixels(width), twipsToPixels(height)}; }

}  // namespace syllabeat::ui
