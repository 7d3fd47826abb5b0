#pragma once
// The library's tables. The songs table is shared: the queue joins on songs(id) and reads
// title, artist, path, length_ms and missing.

#include "library/database.h"

namespace syllabeat::library {

// The schema version this program writes (PRAGMA user_version).
constexpr int kSchemaVersion = 1;

// Creates what is missing, in one transaction. A database of a newer version is refused.
Result<bool> applySchema(Database& db);

}  // namespace syllabeat::library
