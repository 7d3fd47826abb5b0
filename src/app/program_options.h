#pragma once
// The options that answer on the terminal instead of opening the player.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace syllabeat::app {

// For a command line of exactly "--help" (or "-h") or "--version", writes the answer and
// gives the exit status; for anything else gives nothing, and the words are a file name.
std::optional<int> answerInformationalOption(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace syllabeat::app
