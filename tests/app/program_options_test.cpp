// The command line: its options, the answers and refusals that end the program at once, and
// where the file name's words begin.
#include <gtest/gtest.h>

#include <sstream>

#include "program_options.h"

namespace {

using syllabeat::app::readCommandLine;

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<int> exitStatus;
    std::optional<int> key;
    std::optional<int> speedTenths;
    std::size_t fileFrom;
    const char* said;  // the first line written (standard output, or standard error when refused)
    std::optional<int> vocals = {};
    std::optional<int> remote = {};
};

const Case kCases[] = {
    {"help", {"--help"}, 0, {}, {}, 0, "Usage: syllabeat [--key=N] [--speed=R] [--vocals=PERCENT] [--] [FILE]"},
    {"short_help", {"-h"}, 0, {}, {}, 0, "Usage: syllabeat [--key=N] [--speed=R] [--vocals=PERCENT] [--] [FILE]"},
    {"version", {"--version"}, 0, {}, {}, 0, "syllabeat " SYLLABEAT_VERSION},
    {"help_after_an_option",
     {"--key=1", "--help"},
     0,
     {},
     {},
     0,
     "Usage: syllabeat [--key=N] [--speed=R] [--vocals=PERCENT] [--] [FILE]"},
    // Lines without options: every word is the file name's.
    {"no_arguments", {}, {}, {}, {}, 0, ""},
    {"a_file", {"/songs/demo.sbt"}, {}, {}, {}, 0, ""},
    {"file_name_with_spaces", {"my", "song", "-", "live.sbt"}, {}, {}, {}, 0, ""},
    {"options_after_the_name_are_the_name", {"song.sbt", "--key=2"}, {}, {}, {}, 0, ""},
    // Options, then the name.
    {"key_and_speed", {"--key=2", "--speed=1.5", "song.sbt"}, {}, 2, 15, 2, ""},
    {"key_down_with_plus_and_minus", {"--key=-6", "a.sbt"}, {}, -6, {}, 1, ""},
    {"key_up_signed", {"--key=+6"}, {}, 6, {}, 1, ""},
    {"speed_whole", {"--speed=2", "a b.sbt"}, {}, {}, 20, 1, ""},
    {"speed_lowest_without_leading_zero", {"--speed=.1"}, {}, {}, 1, 1, ""},
    {"speed_with_trailing_zeros", {"--speed=0.50"}, {}, {}, 5, 1, ""},
    {"the_last_of_a_repeated_option", {"--key=1", "--key=-2"}, {}, -2, {}, 2, ""},
    {"dash_name_after_double_dash", {"--key=3", "--", "-song.sbt"}, {}, 3, {}, 2, ""},
    {"double_dash_alone", {"--", "--help"}, {}, {}, {}, 1, ""},
    // Refused: the status for a wrong command line and what was wrong, by name.
    {"unknown_option",
     {"--kee=2", "song.sbt"},
     2,
     {},
     {},
     0,
     "syllabeat: unknown option \"--kee=2\". A file name that starts with a dash goes after \"--\"."},
    {"dash_name_without_double_dash",
     {"-song.sbt"},
     2,
     {},
     {},
     0,
     "syllabeat: unknown option \"-song.sbt\". A file name that starts with a dash goes after \"--\"."},
    {"key_too_high",
     {"--key=7", "a.sbt"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--key=7\": the key goes from -6 to +6 semitones, in whole semitones."},
    {"key_too_low",
     {"--key=-7"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--key=-7\": the key goes from -6 to +6 semitones, in whole semitones."},
    {"key_not_whole",
     {"--key=1.5"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--key=1.5\": the key goes from -6 to +6 semitones, in whole semitones."},
    {"key_empty",
     {"--key="},
     2,
     {},
     {},
     0,
     "syllabeat: \"--key=\": the key goes from -6 to +6 semitones, in whole semitones."},
    {"key_without_value", {"--key", "2"}, 2, {}, {}, 0, "syllabeat: \"--key\" needs a value, as in --key=2."},
    {"speed_too_high",
     {"--speed=2.3"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--speed=2.3\": the speed goes from 0.1 to 2.2, in steps of 0.1."},
    {"speed_zero",
     {"--speed=0"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--speed=0\": the speed goes from 0.1 to 2.2, in steps of 0.1."},
    {"speed_between_steps",
     {"--speed=1.55"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--speed=1.55\": the speed goes from 0.1 to 2.2, in steps of 0.1."},
    {"speed_negative",
     {"--speed=-1"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--speed=-1\": the speed goes from 0.1 to 2.2, in steps of 0.1."},
    {"speed_not_a_number",
     {"--speed=fast"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--speed=fast\": the speed goes from 0.1 to 2.2, in steps of 0.1."},
    {"speed_point_alone",
     {"--speed=1."},
     2,
     {},
     {},
     0,
     "syllabeat: \"--speed=1.\": the speed goes from 0.1 to 2.2, in steps of 0.1."},
    {"speed_without_value", {"--speed"}, 2, {}, {}, 0, "syllabeat: \"--speed\" needs a value, as in --speed=1.5."},
    {"vocals_none", {"--vocals=0", "a.sbt"}, {}, {}, {}, 1, "", 0},
    {"vocals_some_with_key", {"--key=-2", "--vocals=40", "a.sbt"}, {}, -2, {}, 2, "", 40},
    {"vocals_whole", {"--vocals=100"}, {}, {}, {}, 1, "", 100},
    {"vocals_too_high",
     {"--vocals=101"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--vocals=101\": the vocals go from 0 to 100 per cent, in whole per cent."},
    {"vocals_negative",
     {"--vocals=-5"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--vocals=-5\": the vocals go from 0 to 100 per cent, in whole per cent."},
    {"vocals_with_a_sign",
     {"--vocals=+40"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--vocals=+40\": the vocals go from 0 to 100 per cent, in whole per cent."},
    {"vocals_not_whole",
     {"--vocals=40.5"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--vocals=40.5\": the vocals go from 0 to 100 per cent, in whole per cent."},
    {"vocals_with_per_cent_sign",
     {"--vocals=40%"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--vocals=40%\": the vocals go from 0 to 100 per cent, in whole per cent."},
    {"vocals_without_value", {"--vocals"}, 2, {}, {}, 0, "syllabeat: \"--vocals\" needs a value, as in --vocals=40."},
    // Guests' requests on a port, and the ports refused.
    {"remote_port_and_a_file", {"--remote=8123", "song.sbt"}, {}, {}, {}, 1, "", {}, 8123},
    {"remote_highest_port", {"--remote=65535"}, {}, {}, {}, 1, "", {}, 65535},
    {"remote_lowest_port", {"--remote=1"}, {}, {}, {}, 1, "", {}, 1},
    {"remote_port_zero", {"--remote=0"}, 2, {}, {}, 0, "syllabeat: \"--remote=0\": the port goes from 1 to 65535."},
    {"remote_port_too_high",
     {"--remote=65536"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--remote=65536\": the port goes from 1 to 65535."},
    {"remote_port_signed",
     {"--remote=+80"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--remote=+80\": the port goes from 1 to 65535."},
    {"remote_port_not_a_number",
     {"--remote=http"},
     2,
     {},
     {},
     0,
     "syllabeat: \"--remote=http\": the port goes from 1 to 65535."},
    {"remote_without_value", {"--remote"}, 2, {}, {}, 0, "syllabeat: \"--remote\" needs a value, as in --remote=8123."},
};

class ProgramOptions : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramOptions, ReadsTheOptionsAndFindsTheFileName) {
    const Case& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    const syllabeat::app::CommandLine line = readCommandLine(c.arguments, out, err);
    EXPECT_EQ(line.exitStatus, c.exitStatus);
    EXPECT_EQ(line.keySemitones, c.key);
    EXPECT_EQ(line.speedTenths, c.speedTenths);
    EXPECT_EQ(line.vocalsPercent, c.vocals);
    EXPECT_EQ(line.remotePort, c.remote);
    if (!c.exitStatus) {
        EXPECT_EQ(line.fileFrom, c.fileFrom);
        EXPECT_TRUE(out.str().empty());
        EXPECT_TRUE(err.str().empty());
        return;
    }
    const bool refused = *c.exitStatus != 0;
    const std::string text = refused ? err.str() : out.str();
    EXPECT_TRUE((refused ? out : err).str().empty()) << "written to the other stream too";
    EXPECT_EQ(text.substr(0, text.find('\n')), c.said);
    // A refusal goes on with the usage, so that the user sees what the program takes.
    if (refused) {
        EXPECT_NE(text.find("\n\nUsage: syllabeat [--key=N]"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramOptions, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
