#pragma once
// Internal: one importer and one exporter per format. Importers throw ImportFailure to stop
// and add to the warnings what they mend or leave out.

#include <optional>
#include <string>
#include <string_view>

#include "import_support.h"
#include "interchange/interchange.h"
#include "interchange/song.h"
#include "text_encoding.h"

namespace syllabeat::interchange::detail {

// encoding: the iconv name of 8-bit text that is not UTF-8; unset: Windows-1252.
Song importLrc(const FileText& file, const std::optional<std::string>& encoding, Warnings& warnings);
// options.part: a duet's part, kAllParts for all of them merged; unset: the first, with a warning.
Song importUltraStar(const FileText& file, const ImportOptions& options, Warnings& warnings);
Song importMidi(std::string_view bytes, const std::optional<std::string>& encoding, Warnings& warnings);
Song importJson(std::string_view text, Warnings& warnings);
Song importSbt(std::string_view bytes, Warnings& warnings);

Result<std::string> exportLrc(const Song& song, bool enhanced);
Result<std::string> exportUltraStar(const Song& song);
Result<std::string> exportAss(const Song& song);

}  // namespace syllabeat::interchange::detail
