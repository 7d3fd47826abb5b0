#pragma once
// Whether two names mean one file, so that a conversion never writes over its own input.

#include <string>

namespace syllabeat::lyricstool {

// Both exist and are the same file (through links, "..", hard links).
bool sameExistingFile(const std::string& a, const std::string& b);

// The same folder (after resolving links and "..") and names that differ at most in the case
// of ASCII letters: the lyrics writer replaces such a file rather than adding one beside it.
bool sameNameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace syllabeat::lyricstool
