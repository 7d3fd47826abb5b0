/*
 * Counts and cuts file names by code point, and finds the file on disk that matches a wanted name
 * when letter case is ignored. The counting and cutting functions share charStarts, whose offsets
 * let them slice the bytes without splitting a character. resolveExistingName tries the exact path
 * first and lists the folder only when that misses. It reports no errors: whatever goes wrong, the
 * caller gets its own path back.
 */
#include "file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "utf8.h"

namespace syllabeat::lyrics {

namespace {

// Byte offsets at which the name's characters start, plus its end.
std::vector<std::size_t> charStarts(std::string_view utf8) {
    std::vector<std::size_t> starts;
    starts.reserve(utf8.size() + 1);
    std::size_t i = 0;
    while (i < utf8.size()) {
        starts.push_back(i);
        // The loop needs a length of at least 1 for malformed input too; a zero would never end
        // it.
        i += decodeUtf8(utf8, i).length;
    }
    // The extra end offset makes the size one more than the character count, so an empty name
    // gives one entry and a count of 0.
    starts.push_back(utf8.size());
    return starts;
}

// Simple case folding for the letters users put in file names: ASCII, Latin-1, Latin
// Extended-A, basic Greek and Cyrillic. Other characters compare as they are.
char32_t foldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c + 0x20;
    }
    if (c < 0x80) {
        return c;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 0x20;
    }
    // Its small letter lies back in Latin-1, so the pair rules below do not cover it.
    if (c == 0x178) {
        return 0xFF;  // Ÿ
    }
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs are even/odd from U+0100 to U+0137 and U+014A to U+0177, odd/even between
        // U+0139 and U+0148 and from U+0179 to U+017E.
        if ((c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
            // The capital is the even one: U+0100 becomes U+0101, which itself stays as it is.
            return c | 1;
        }
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
            // Here the capital is odd: U+0139 becomes U+013A.
            return (c & 1) ? c + 1 : c;
        }
        return c;
    }
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    return c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const DecodedChar ca = decodeUtf8(a, i);
        const DecodedChar cb = decodeUtf8(b, j);
        if (ca.valid != cb.valid) {
            return false;
        }
        // Malformed bytes have no code point to fold, so they must be identical.
        if (ca.valid ? foldCase(ca.codePoint) != foldCase(cb.codePoint) : a[i] != b[j]) {
            return false;
        }
        i += ca.length;
        j += cb.length;
    }
    return i == a.size() && j == b.size();
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::size_t charCount(std::string_view utf8) { return charStarts(utf8).size() - 1; }

std::string dropLastChars(std::string_view utf8, std::size_t n) {
    const std::vector<std::size_t> starts = charStarts(utf8);
    const std::size_t count = starts.size() - 1;
    if (count <= n) {
        return {};
    }
    // For "song.mp3" and n = 3 the count is 8, and the cut at starts[5] leaves "song.".
    return std::string(utf8.substr(0, starts[count - n]));
}

std::string lastChars(std::string_view utf8, std::size_t n) {
    const std::vector<std::size_t> starts = charStarts(utf8);
    const std::size_t count = starts.size() - 1;
    if (count <= n) {
        return std::string(utf8);
    }
    return std::string(utf8.substr(starts[count - n]));
}

std::string resolveExistingName(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling symlink counts as an exact match.
    if (path.empty() || ::lstat(path.c_str(), &st) == 0) {
        return path;
    }
    const std::size_t slash = path.rfind('/');
    // The slash stays on the folder, so joining it to a name also works for the root and for a
    // bare name.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    if (leaf.empty()) {
        return path;
    }
    const std::string listed = folder.empty() ? std::string(".") : folder;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(listed.c_str()), &::closedir);
    if (!dir) {
        return path;
    }
    std::string best;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        // readdir gives no fixed order; keeping the smallest match makes the choice repeatable.
        // "Song.sbt" wins over "song.sbt" whichever is listed first.
        if (!equalIgnoringCase(name, leaf) || (!best.empty() && name >= best)) {
            continue;
        }
        if (isFolder(folder + std::string(name))) {
            continue;  // a lyrics or audio name never means a folder
        }
        best = std::string(name);
    }
    return best.empty() ? path : folder + best;
}

}  // namespace syllabeat::lyrics
