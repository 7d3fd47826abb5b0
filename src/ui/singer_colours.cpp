#include "ui/singer_colours.h"

namespace syllabeat::ui {

SingerLook secondSingerLook() { return {QColor(0, 80, 200), {QColor(170, 70, 0), QColor(255, 215, 160)}}; }

bool drawnAsSecondSinger(int part) { return part > 0 && part % 2 == 0; }

}  // namespace syllabeat::ui
