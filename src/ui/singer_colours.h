#pragma once
// The colours a duet's singers read their lines in. The first singer (and a line both sing)
// keeps the boxes' own black and deep red; the second reads a blue that turns a burnt orange
// as it is sung: blue and orange stay apart for the common kinds of colour blindness, and
// both keep a contrast of at least 4.5 to 1 on the player's grey and full screen's cream.
// A duet of more singers takes the two looks in turn.

#include <QColor>

#include "ui/sung_colouring.h"

namespace syllabeat::ui {

// A singer's text not yet sung, and its sung colours.
struct SingerLook {
    QColor text;
    SungColours sung;
};

// The second singer's look.
SingerLook secondSingerLook();

// Whether a duet's part (0 for both singers, 1, 2...) is drawn in the second singer's look.
bool drawnAsSecondSinger(int part);

}  // namespace syllabeat::ui
