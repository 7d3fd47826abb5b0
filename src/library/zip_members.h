#pragma once
// The files inside a zip, read from its central directory with libarchive (nothing is
// unpacked, the members' data is not read).

#include <string>
#include <vector>

#include "lyrics/result.h"

namespace syllabeat::library {

// The paths of the zip's files (folders left out). A file that is no zip, or a damaged one,
// gives a sentence.
lyrics::Result<std::vector<std::string>> listZipMembers(const std::string& zipPath);

}  // namespace syllabeat::library
