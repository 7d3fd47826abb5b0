#pragma once
// What the night remembers for the host: the pause between two songs, the screen full
// screen opens on and the port of the guests' page.

#include <QString>

namespace syllabeat::night {

int storedPauseSeconds();
void storePauseSeconds(int seconds);
QString storedFullScreenScreen();
void storeFullScreenScreen(const QString& name);
// The port guests' phones reach the program on, as the host last chose it.
constexpr int kDefaultGuestPort = 8123;
int storedGuestPort();
void storeGuestPort(int port);

}  // namespace syllabeat::night
