/*
 * Hands the arguments, without the program name, to runLibraryTool with the standard streams.
 */
#include <iostream>

#include "library_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return syllabeat::librarytool::runLibraryTool(args, std::cin, std::cout, std::cerr);
}
