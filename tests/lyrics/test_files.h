#pragma once
// Scratch folders and byte files for the lyrics tests (and the interchange and tool tests).

#include <sys/resource.h>

#include <filesystem>
#include <string>

namespace syllabeat::lyrics::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    // Names of the entries in the folder, sorted.
    std::string listing() const;

private:
    std::filesystem::path m_path;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// While it lives, a write past `bytes` into any file fails with EFBIG (SIGXFSZ is ignored):
// a save that fails part way, for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// A file of tests/fixtures/lyrics.
std::string fixturePath(const std::string& name);
std::string fixtureBytes(const std::string& name);

// A fixture's file name as a test name: ends_inside_tag.sbt gives EndsInsideTag.
std::string caseName(const std::string& fixture);

// A locale whose decimal separator is the comma, built into a private folder when the
// system has the locale sources; empty when it cannot be made.
std::string commaLocaleName();

}  // namespace syllabeat::lyrics::testing
