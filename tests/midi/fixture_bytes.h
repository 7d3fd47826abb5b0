#pragma once
// The MIDI reader's fixtures (tests/fixtures/midi/, written by make_fixtures.py there).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace syllabeat::midi::testing {

inline std::string fixturePath(const std::string& name) { return std::string(SYLLABEAT_FIXTURES) + "/midi/" + name; }

// Fails the test when the fixture is missing: a test that cannot read its input has not run.
inline std::string fixtureBytes(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << fixturePath(name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace syllabeat::midi::testing
