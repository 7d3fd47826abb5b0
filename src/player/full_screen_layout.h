#pragma once
// Where the full-screen window and its controls go on a screen, from the screen's size in
// twips: the lyrics box from 120 twips to 10 twips before the right edge and down to 400
// twips above the bottom, the bar below it.

#include <QRect>

namespace syllabeat::player {

struct FullScreenLayout {
    QRect window;  // in global coordinates: the whole screen
    QRect lyrics;  // within the window
    QRect header;
    QRect close;  // outside the visible area
};

FullScreenLayout fullScreenLayout(const QRect& screenGeometry);

}  // namespace syllabeat::player
