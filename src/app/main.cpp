// Syllabeat: the player window on the file named on the command line.
#include <QApplication>
#include <QLineEdit>
#include <QStringList>

#include <iostream>
#include <string>
#include <vector>

#include "editor/editor_launcher.h"
#include "media/audio_engine.h"
#include "player/command_line.h"
#include "player/frm_main.h"
#include "program_options.h"
#include "ui/file_dialogs.h"
#include "ui/fonts.h"
#include "ui/message_boxes.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they work without a display.
    if (const auto status = syllabeat::app::answerInformationalOption(
            std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cout)) {
        return *status;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Syllabeat"));
    syllabeat::ui::installFontSubstitutes();

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    std::unique_ptr<syllabeat::media::MediaPlayer> player = syllabeat::media::createAudioEngine();

    syllabeat::player::frmMain window(*player, syllabeat::ui::defaultFileDialogs(),
                                      syllabeat::ui::defaultMessageBoxes());
    window.setEditorOpener([&window, &player] {
        syllabeat::editor::openEditor(&window, window.txtFile->text(), *player);
    });
    window.takeCommandLine(syllabeat::player::commandLineFileName(arguments));
    window.show();
    return QApplication::exec();
}
