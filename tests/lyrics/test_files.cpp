#include "test_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace syllabeat::lyrics::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "syllabeat-lyrics-test.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : " ") + name;
    }
    return joined;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);  // write then fails with EFBIG
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_handler);
}

std::string fixturePath(const std::string& name) { return std::string(SYLLABEAT_FIXTURES) + "/lyrics/" + name; }

std::string fixtureBytes(const std::string& name) { return readBytes(fixturePath(name)); }

std::string caseName(const std::string& fixture) {
    std::string name;
    bool upper = true;
    for (const char c : fixture.substr(0, fixture.find('.'))) {
        if (c == '_') {
            upper = true;
        } else {
            name.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
            upper = false;
        }
    }
    return name;
}

std::string commaLocaleName() {
    static const std::string name = [] {
        // glibc looks in LOCPATH first; a locale compiled there needs no root and no
        // system-wide locale-gen.
        const std::string folder =
            (std::filesystem::temp_directory_path() / ("syllabeat-locales-" + std::to_string(::getuid()))).string();
        std::filesystem::create_directories(folder);
        const std::string locale = "de_DE.UTF-8";
        if (!std::filesystem::exists(folder + "/" + locale)) {
            // Test processes run in parallel: build beside the final name, then rename.
            const std::string scratch = folder + "/building-" + std::to_string(::getpid());
            const std::string command = "localedef -i de_DE -f UTF-8 '" + scratch + "' >/dev/null 2>&1";
            // localedef exits non-zero for mere warnings; the compiled category is what counts.
            const int status = std::system(command.c_str());
            if (status == -1 || !std::filesystem::exists(scratch + "/LC_NUMERIC")) {
                return std::string();
            }
            std::error_code taken;  // another process may have won the race; either copy will do
            std::filesystem::rename(scratch, folder + "/" + locale, taken);
            std::filesystem::remove_all(scratch, taken);
        }
        ::setenv("LOCPATH", folder.c_str(), 1);
        return locale;
    }();
    return name;
}

}  // namespace syllabeat::lyrics::testing
