#include "full_screen_layout.h"

#include "ui/twips.h"

namespace syllabeat::player {

FullScreenLayout fullScreenLayout(const QRect& screenGeometry) {
    using ui::pixelsToTwips;
    using ui::twipsRect;
    const int widthTwips = pixelsToTwips(screenGeometry.width());
    const int heightTwips = pixelsToTwips(screenGeometry.height());
    FullScreenLayout layout;
    layout.window = screenGeometry;
    layout.lyrics = twipsRect(120, 0, widthTwips - 130, heightTwips - 400);
    layout.header = twipsRect(0, heightTwips - 400, 30000, 222);
    layout.graphics = QRect(0, 0, screenGeometry.width(), layout.header.y());
    layout.close = twipsRect(-5000, -5000, 975, 255);
    return layout;
}

}  // namespace syllabeat::player
