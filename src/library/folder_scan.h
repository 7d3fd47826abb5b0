#pragma once
// One scan of one added folder: the directories are walked in a fixed order (names in byte
// order, each directory before what it holds), their files grouped into songs, the groups
// that changed since the last scan read on a few threads, and each batch of directories
// committed in one transaction together with the place reached. A scan cut short (killed,
// cancelled, the drive pulled) goes on after that place the next time, and removes what is
// gone only once it has seen the whole folder.

#include <cstdint>
#include <string>

#include "library/database.h"
#include "library/library.h"

namespace syllabeat::library {

struct FolderScanResult {
    ScanProgress totals;
    bool cancelled = false;
    bool resumed = false;
    bool missing = false;  // the folder was not there: its songs were marked missing
};

// The folder row: id and path.
Result<FolderScanResult> scanOneFolder(Database& db, std::int64_t folderId, const std::string& folderPath,
                                       const ScanOptions& options);

// Whether directory a comes before b in the scan's order ("" is the folder itself).
bool walksBefore(std::string_view a, std::string_view b);

}  // namespace syllabeat::library
