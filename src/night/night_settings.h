#pragma once
// What the night remembers for the host: the pause between two songs and the screen full
// screen opens on.

#include <QString>

namespace syllabeat::night {

int storedPauseSeconds();
void storePauseSeconds(int seconds);
QString storedFullScreenScreen();
void storeFullScreenScreen(const QString& name);

}  // namespace syllabeat::night
