#pragma once
// How the command shows queue entries: a tab-separated line, or a JSON object.

#include <nlohmann/json.hpp>
#include <string>

#include "library/queue.h"

namespace syllabeat::librarytool {

// "+2", "0", "-3".
std::string keyText(int key);
// "3:05", "1:02:09".
std::string durationText(std::int64_t ms);
// "wait 7:30", "wait 3:00 and 1 song of unknown length", "wait unknown (2 songs of unknown length)".
std::string waitText(const library::QueueEntry& entry);

// POS, singer, artist, title, key and wait, separated by tabs; a song no longer in the
// library says so at the end.
std::string entryLine(const library::QueueEntry& entry);

nlohmann::json entryJson(const library::QueueEntry& entry);

}  // namespace syllabeat::librarytool
