#pragma once
// Song files made by the tests: lyrics files with a header, a few bytes of "audio" (the
// library never decodes audio), zips holding what they are given.

#include <string>
#include <utility>
#include <vector>

namespace syllabeat::library::test {

// A lyrics file: the tag, Songname, CYear, Author and Writer, then two records. UTF-8 after
// the mark when utf8 is set (for texts beyond Windows-1252), else the texts as given.
std::string sbtBytes(const std::string& title, const std::string& artist, bool utf8 = true,
                     const std::string& tag = "MP3");

// Bytes that stand for an MP3: the scan only looks at its name, size and time.
std::string audioBytes();

// A zip holding the members (name, bytes).
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace syllabeat::library::test
