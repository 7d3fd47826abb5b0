// The program's start-up as main() does it, ending at the player window's first paint; prints
// the wall-clock time of that paint (CLOCK_REALTIME, ns) so that run.sh can measure from
// before the process started.
//
//   player_startup_probe LYRICS_FILE
#include <time.h>

#include <QApplication>
#include <QEvent>
#include <cstdio>

#include "media/audio_engine.h"
#include "player/command_line.h"
#include "player/player_window.h"
#include "ui/file_dialogs.h"
#include "ui/fonts.h"
#include "ui/message_boxes.h"

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    syllabeat::ui::installFontSubstitutes();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    std::unique_ptr<syllabeat::media::MediaPlayer> player = syllabeat::media::createAudioEngine();
    syllabeat::player::PlayerWindow window(*player, syllabeat::ui::defaultFileDialogs(),
                                           syllabeat::ui::defaultMessageBoxes());
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.takeCommandLine(syllabeat::player::commandLineFileName(arguments));
    window.show();
    return QApplication::exec();
}
