// Syllabeat: the player window on the file named on the command line.
#include <QApplication>
#include <QLineEdit>
#include <QStringList>

#include "media/audio_engine.h"
#include "player/command_line.h"
#include "player/frm_main.h"
#include "ui/file_dialogs.h"
#include "ui/fonts.h"
#include "ui/message_boxes.h"

#ifdef SYLLABEAT_HAVE_EDITOR
#include "editor/editor_launcher.h"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Syllabeat"));
    syllabeat::ui::installFontSubstitutes();

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    std::unique_ptr<syllabeat::media::MediaPlayer> player = syllabeat::media::createAudioEngine();

    syllabeat::player::frmMain window(*player, syllabeat::ui::defaultFileDialogs(),
                                      syllabeat::ui::defaultMessageBoxes());
#ifdef SYLLABEAT_HAVE_EDITOR
    window.setEditorOpener([&window, &player] {
        syllabeat::editor::openEditor(&window, window.txtFile->text(), *player);
    });
#endif
    window.takeCommandLine(syllabeat::player::commandLineFileName(arguments));
    window.show();
    return QApplication::exec();
}
