#pragma once
// Where the full-screen window and its controls go on a screen, from the screen's size in
// twips: the lyrics box from 120 twips to 10 twips before the right edge and down to 400
// twips above the bottom, the bar below it. An MP3+CDG song's pictures take the whole width
// above the bar, so the picture's border colour reaches both edges of the screen.

#include <QRect>

namespace syllabeat::player {

struct FullScreenLayout {
    QRect window;  // in global coordinates: the whole screen
    QRect lyrics;  // within the window
    QRect graphics;
    QRect header;
    QRect close;  // outside the visible area
};

FullScreenLayout fullScreenLayout(const QRect& screenGeometry);

}  // namespace syllabeat::player
