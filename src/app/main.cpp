// Syllabeat: the player window on the file named on the command line.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <iostream>
#include <string>
#include <vector>

#include "after_first_paint.h"
#include "editor/editor_launcher.h"
#include "guest_requests_start.h"
#include "media/audio_engine.h"
#include "night/night.h"
#include "player/command_line.h"
#include "player/player_window.h"
#include "program_options.h"
#include "termination_signals.h"
#include "ui/file_dialogs.h"
#include "ui/fonts.h"
#include "ui/message_boxes.h"

int main(int argc, char** argv) {
    // Read before Qt starts, so that --help, --version and a refusal work without a display.
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    const syllabeat::app::CommandLine line = syllabeat::app::readCommandLine(words, std::cout, std::cerr);
    if (line.exitStatus) return *line.exitStatus;
    // Decoded as Qt decodes its own arguments.
    QStringList fileWords;
    for (std::size_t i = line.fileFrom; i < words.size(); ++i) fileWords << QString::fromLocal8Bit(words[i]);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Syllabeat"));
    syllabeat::ui::installFontSubstitutes();

    std::unique_ptr<syllabeat::media::MediaPlayer> player = syllabeat::media::createAudioEngine();

    syllabeat::player::PlayerWindow window(*player, syllabeat::ui::defaultFileDialogs(),
                                           syllabeat::ui::defaultMessageBoxes());
    window.setEditorOpener([&window, &player] {
        return syllabeat::editor::openEditor(&window, window.editorFileText(), *player, window.editorImportFile());
    });
    // A logout, a shutdown or Ctrl+C ends the program as Exit does, whatever window is open.
    // Made after the window so that it goes first: a signal during the teardown ends it at once.
    syllabeat::app::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &syllabeat::app::TerminationSignals::received, &window,
                     &syllabeat::player::PlayerWindow::endProgram);
    window.takeCommandLine(syllabeat::player::commandLineFileName(fileWords),
                           {line.keySemitones, line.speedTenths, line.vocalsPercent});
    window.show();
    // The library opens once the player's window has painted, so that the start is not
    // slower; a queue left from the last run (even one the program did not end) is shown again.
    std::unique_ptr<syllabeat::night::Night> night;
    syllabeat::app::afterFirstPaint(window, [&night, &window, &line] {
        night = std::make_unique<syllabeat::night::Night>(window, syllabeat::ui::defaultMessageBoxes());
        if (!night->queueEntries().empty()) night->showLibraryWindow();
        if (line.remotePort) syllabeat::app::startGuestRequests(*night, *line.remotePort, std::cout, std::cerr);
    });
    const int status = QApplication::exec();
    night.reset();  // its windows go before the player's
    return status;
}
