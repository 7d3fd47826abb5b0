/*
 * Lists the names of the regular files in a zip through libarchive, reading entry headers one
 * after another without extracting any contents. Failures come back as a readable sentence that
 * names the zip without its folder.
 */
#include "library/zip_members.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <memory>

namespace syllabeat::library {

namespace {

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string libarchiveText(archive* a) {
    const char* text = archive_error_string(a);
    return text ? text : "unknown fault";
}

}  // namespace

lyrics::Result<std::vector<std::string>> listZipMembers(const std::string& zipPath) {
    Archive zip(archive_read_new());
    // The seekable reader starts from the central directory at the zip's end.
    archive_read_support_format_zip_seekable(zip.get());
    if (archive_read_open_filename(zip.get(), zipPath.c_str(), 16 * 1024) != ARCHIVE_OK)
        return lyrics::Error{"The zip " + fileNameOf(zipPath) + " cannot be read (" + libarchiveText(zip.get()) + ")."};
    std::vector<std::string> members;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(zip.get(), &entry)) == ARCHIVE_OK) {
        // Folders and links are passed over.
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        const char* utf8 = archive_entry_pathname_utf8(entry);
        // The UTF-8 form is null when the name cannot be converted. The stored bytes are used
        // then, so a returned name may not be valid UTF-8.
        const char* name = utf8 ? utf8 : archive_entry_pathname(entry);
        if (name) members.emplace_back(name);
    }
    // Any stop before the end of the archive, even a warning, gives an error, so a partial list is
    // never returned.
    if (status != ARCHIVE_EOF)
        return lyrics::Error{"The zip " + fileNameOf(zipPath) + " is damaged (" + libarchiveText(zip.get()) + ")."};
    return members;
}

}  // namespace syllabeat::library
