#include "same_file.h"

#include <algorithm>
#include <filesystem>

namespace syllabeat::lyricstool {

namespace {

namespace fs = std::filesystem;

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

fs::path folderOf(const std::string& name) {
    std::error_code ignored;
    const fs::path folder = fs::path(name).parent_path();
    return fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ignored);
}

}  // namespace

bool sameExistingFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    const std::string leafA = fs::path(a).filename().string();
    const std::string leafB = fs::path(b).filename().string();
    return leafA.size() == leafB.size() &&
           std::equal(leafA.begin(), leafA.end(), leafB.begin(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); }) &&
           folderOf(a) == folderOf(b);
}

}  // namespace syllabeat::lyricstool
