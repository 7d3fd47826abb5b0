// The main of every test binary that touches Qt: one QApplication per process, on the
// offscreen platform unless the caller chose another (test discovery runs the binary at
// build time, where ctest's environment does not apply). Settings go to a folder of the
// process's own, so no test reads what another run or the user stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ui/fonts.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir settings;
    if (settings.isValid()) qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    syllabeat::ui::installFontSubstitutes();
    return RUN_ALL_TESTS();
}
