// A small window with the component's controls on the real engine, for looking at them:
//   transport_demo [AUDIO_FILE]    (plays the file; the controls follow and seek)
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "media/audio_engine.h"
#include "ui/transport_widget.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString file =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(SYLLABEAT_FIXTURES "/media/cbr.mp3");
    auto player = syllabeat::media::createAudioEngine();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Transport demo"));
    auto* controls = new syllabeat::ui::TransportWidget(*player, &window);
    // The player window gives the component 6320 x 675 twips: 421 x 45 pixels.
    controls->setGeometry(8, 8, 421, 45);
    window.resize(437, 61);
    window.show();

    // What the player does: set the file, then play it; a failure shows on the message line.
    if (player->setFile(file).ok()) (void)player->play();
    return app.exec();
}
