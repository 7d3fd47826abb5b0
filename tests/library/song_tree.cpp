/*
 * Builds song files as byte strings in memory and writes zip files through libarchive, so tests
 * need no stored samples for them.
 */
#include "song_tree.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace syllabeat::library::test {

std::string sbtBytes(const std::string& title, const std::string& artist, bool utf8, const std::string& tag) {
    const std::string separator = "\x11";
    std::string bytes = utf8 ? "\xEF\xBB\xBF" : "";
    bytes += tag + title + separator + "2001" + separator + artist + separator + "Writer" + separator;
    // One word in two pieces, "Hel" and "lo", each followed by its number; the line break belongs
    // to the second piece.
    bytes += "Hel" + separator + " 800 " + separator + "lo\r\n" + separator + " 950 " + separator;
    return bytes;
}

// The length 10 is given because a plain C string would end at the first zero byte.
std::string audioBytes() { return std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + std::string(200, '\x55'); }

void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members) {
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    if (archive_write_open_filename(zip, path.c_str()) != ARCHIVE_OK) throw std::runtime_error("zip " + path);
    for (const auto& [name, bytes] : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        // Size and file type have to be set before the header is written, and the data follows it.
        archive_entry_set_size(entry, la_int64_t(bytes.size()));
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_write_header(zip, entry);
        archive_write_data(zip, bytes.data(), bytes.size());
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
}

}  // namespace syllabeat::library::test
