#include <gtest/gtest.h>

#include <sstream>

#include "program_options.h"

namespace {

using syllabeat::app::answerInformationalOption;

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool answered;
    const char* firstLine;  // of what is printed, when answered
};

const Case kCases[] = {
    {"help", {"--help"}, true, "Usage: syllabeat [FILE]"},
    {"short_help", {"-h"}, true, "Usage: syllabeat [FILE]"},
    {"version", {"--version"}, true, "syllabeat " SYLLABEAT_VERSION},
    {"no_arguments", {}, false, ""},
    {"a_file", {"/songs/demo.sbt"}, false, ""},
    // The words of a longer line are one file name, "--help" among them.
    {"file_name_with_spaces", {"--help", "me.sbt"}, false, ""},
    {"file_named_like_an_option", {"--help.mp3"}, false, ""},
    {"other_option_is_a_name", {"--verbose"}, false, ""},
};

class ProgramOptions : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramOptions, AnswersOnlyALoneInformationalOption) {
    const Case& c = GetParam();
    std::ostringstream out;
    const auto status = answerInformationalOption(c.arguments, out);
    ASSERT_EQ(status.has_value(), c.answered);
    if (!c.answered) {
        EXPECT_TRUE(out.str().empty());
        return;
    }
    EXPECT_EQ(*status, 0);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramOptions, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
