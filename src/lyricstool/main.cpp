#include <clocale>
#include <iostream>

#include "lyrics_tool.h"

int main(int argc, char** argv) {
    // Times with a fraction use the user's decimal separator, as the program does.
    std::setlocale(LC_ALL, "");
    std::vector<std::string> args(argv + 1, argv + argc);
    return syllabeat::lyricstool::runLyricsTool(args, std::cout, std::cerr);
}
