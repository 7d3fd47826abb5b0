/*
 * Turns queue entries into lines for people and JSON for programs. entryLine builds its line from
 * keyText and waitText, and waitText formats the known part of a wait with durationText. entryJson
 * uses none of these: it gives the raw numbers and leaves the wording to its reader.
 */
#include "queue_text.h"

#include <cstdio>

namespace syllabeat::librarytool {

std::string keyText(int key) { return key > 0 ? "+" + std::to_string(key) : std::to_string(key); }

std::string durationText(std::int64_t ms) {
    // Rounded to the nearest second before the form is chosen: 184500 ms becomes 185 s, shown as
    // 3:05, and 3599500 ms becomes 3600 s, shown as 1:00:00 and not 60:00.
    const std::int64_t seconds = (ms + 500) / 1000;
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

std::string waitText(const library::QueueEntry& entry) {
    const int unknown = entry.unknownLengthsBefore;
    const std::string songs = std::to_string(unknown) + (unknown == 1 ? " song" : " songs") + " of unknown length";
    // Tested before waitMs, so that a wait of 0 with nothing unknown reads "wait 0:00" and not
    // "wait unknown".
    if (unknown == 0) return "wait " + durationText(entry.waitMs);
    if (entry.waitMs == 0) return "wait unknown (" + songs + ")";
    return "wait " + durationText(entry.waitMs) + " and " + songs;
}

std::string entryLine(const library::QueueEntry& entry) {
    std::string line = std::to_string(entry.position) + '\t' + entry.singer + '\t' + entry.artist + '\t' + entry.title +
                       '\t' + "key " + keyText(entry.key) + '\t' + waitText(entry);
    if (!entry.available) line += "\tno longer in the library";
    return line;
}

nlohmann::json entryJson(const library::QueueEntry& entry) {
    nlohmann::json json = {
        {"position", entry.position},
        {"id", entry.id},
        {"singer", entry.singer},
        {"title", entry.title},
        {"artist", entry.artist},
        {"path", entry.path},
        {"key", entry.key},
        {"wait_ms", entry.waitMs},
        {"wait_unknown", entry.unknownLengthsBefore},
        {"requested_by", entry.requestedBy},
        {"approved", entry.approved},
        {"available", entry.available},
    };
    // The key is present either way, with null for a missing value. Both branches are json because
    // the conditional needs one type.
    json["song_id"] = entry.songId ? nlohmann::json(*entry.songId) : nlohmann::json(nullptr);
    json["length_ms"] = entry.lengthMs ? nlohmann::json(*entry.lengthMs) : nlohmann::json(nullptr);
    return json;
}

}  // namespace syllabeat::librarytool
