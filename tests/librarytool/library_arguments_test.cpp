// The syllabeat-library command line read into what to do: every subcommand, --db wherever
// it stands, and what is refused as a usage error.

#include "library_arguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace syllabeat::librarytool {
namespace {

// Splits at white space only, so an empty line gives no arguments at all, and the word '' is the
// way to write an empty argument. An argument holding a space can't be written in these tables.
std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word == "''" ? "" : word);
    return words;
}

// Without a default label the compiler can warn when a new Command is left out here; the "?" after
// the switch is for a value that no case covers.
const char* commandName(Command command) {
    switch (command) {
    case Command::Help: return "help";
    case Command::Version: return "version";
    case Command::Add: return "add";
    case Command::Scan: return "scan";
    case Command::Search: return "search";
    case Command::QueueAdd: return "queue add";
    case Command::QueueList: return "queue list";
    case Command::QueueNext: return "queue next";
    case Command::QueueRemove: return "queue remove";
    case Command::QueueMove: return "queue move";
    case Command::QueueClear: return "queue clear";
    case Command::Stats: return "stats";
    }
    return "?";
}

// What an invocation says, in one line, for the table to compare.
std::string described(const Invocation& i) {
    // Only what differs from the defaults is added, in a fixed order, so option order doesn't
    // matter: "queue add --singer Anna 12 --key -6" becomes "queue add song=12 singer=Anna
    // key=-6". A field set by mistake shows up as extra text and fails the comparison.
    std::string text = commandName(i.command);
    if (!i.db.empty()) text += " db=" + i.db;
    for (const std::string& w : i.words) text += " [" + w + "]";
    if (i.json) text += " json";
    if (i.fromStdin) text += " stdin";
    // Lengths are read by default, so it is the switched-off state that gets a word.
    if (!i.readLengths) text += " no-lengths";
    // A limit typed with the default value looks the same here as no limit.
    if (i.limit != kDefaultSearchLimit) text += " limit=" + std::to_string(i.limit);
    if (i.songId) text += " song=" + std::to_string(i.songId);
    if (!i.singer.empty()) text += " singer=" + i.singer;
    // The key is optional, so "--key 0" reads as key=0 and stays apart from no key given. Song
    // numbers and positions can use a plain 0 for "not given", because 0 is refused as input for
    // both.
    if (i.key) text += " key=" + std::to_string(*i.key);
    if (i.from) text += " from=" + std::to_string(i.from);
    if (i.to) text += " to=" + std::to_string(i.to);
    return text;
}

// In kRead, means is the complete line from described(); in kRefused it is just a part of the
// complaint.
struct Read {
    const char* args;
    const char* means;
};

// Some rows are here for one rule: --help wins even after a subcommand, "--" turns what follows
// into words although it looks like options, and the -6 after --key is its value and not an
// option.
const Read kRead[] = {
    {"--help", "help"},
    {"queue list --help", "help"},
    {"-h", "help"},
    {"--version", "version"},
    {"add /songs", "add [/songs]"},
    {"add /a /b --no-lengths", "add [/a] [/b] no-lengths"},
    {"--db /x.db add /a", "add db=/x.db [/a]"},
    {"add /a --db /x.db", "add db=/x.db [/a]"},
    {"add --db=/x.db /a", "add db=/x.db [/a]"},
    {"scan", "scan"},
    {"scan --no-lengths --db f", "scan db=f no-lengths"},
    {"search queen", "search [queen]"},
    {"search --json --limit 5 bohemian rhapsody", "search [bohemian] [rhapsody] json limit=5"},
    {"search queen --db f", "search db=f [queen]"},
    {"search -- -ab --json", "search [-ab] [--json]"},
    {"search --stdin", "search stdin"},
    {"search --stdin --json --limit 3", "search json stdin limit=3"},
    {"queue add 12 --singer Anna", "queue add song=12 singer=Anna"},
    {"queue add --singer Anna 12 --key -6", "queue add song=12 singer=Anna key=-6"},
    {"queue add 12 --key +6 --singer Anna --db f", "queue add db=f song=12 singer=Anna key=6"},
    {"--db f queue add 3 --singer Anna --key 0", "queue add db=f song=3 singer=Anna key=0"},
    {"queue list", "queue list"},
    {"queue list --json", "queue list json"},
    {"queue next", "queue next"},
    {"queue next --db f", "queue next db=f"},
    {"queue remove 3", "queue remove from=3"},
    {"queue move 4 1", "queue move from=4 to=1"},
    {"queue move +4 1", "queue move from=4 to=1"},
    {"queue clear", "queue clear"},
    {"stats", "stats"},
    {"stats --db f", "stats db=f"},
};

// A test name from the words: letters and digits kept, the rest one underscore.
std::string caseName(const ::testing::TestParamInfo<Read>& info) {
    // The index makes the names unique, which GoogleTest requires: "queue move 4 1" and "queue
    // move +4 1" would otherwise both end up as queue_move_4_1. Row 6, "--db /x.db add /a",
    // becomes 6_db_x_db_add_a. Starting with the index also means that name.back() below has a
    // character to look at.
    std::string name = std::to_string(info.index) + "_";
    for (const char c : std::string(info.param.args)) {
        // isalnum is undefined for negative values, which a plain char can have, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (name.back() != '_') {
            name += '_';
        }
    }
    return name;
}

// Adds nothing to the base; it names the suite and carries the row. The refused rows have a class
// of their own, so both can use the prefix Invocations.
class LibraryArgumentsRead : public ::testing::TestWithParam<Read> {};

TEST_P(LibraryArgumentsRead, AsMeant) {
    const lyrics::Result<Invocation> invocation = parseArguments(split(GetParam().args));
    // Has to be an ASSERT, since the next line reads the value, which is there only on success.
    ASSERT_TRUE(invocation.ok()) << GetParam().args << ": " << invocation.error();
    EXPECT_EQ(described(*invocation), GetParam().means) << GetParam().args;
}

INSTANTIATE_TEST_SUITE_P(Invocations, LibraryArgumentsRead, ::testing::ValuesIn(kRead), caseName);

// The arguments are passed as a list because split() would cut the name in two.
TEST(LibraryArguments, ASingersNameMayHoldSpaces) {
    const lyrics::Result<Invocation> invocation = parseArguments({"queue", "add", "7", "--singer", "Mary Ann"});
    ASSERT_TRUE(invocation.ok()) << invocation.error();
    EXPECT_EQ(invocation->singer, "Mary Ann");
}

// The numbers sit at the edges of what is accepted: 0 for a limit, a song or a position, and 7 and
// -7 for the key. 99999999999 doesn't fit in 32 bits and has to be refused, not cut down to some
// other position. "--db=" with nothing after it counts as a missing file name.
const Read kRefused[] = {
    {"", "which command?"},
    {"play", "unknown command \"play\""},
    {"--db", "--db needs a file name"},
    {"stats --db", "--db needs a file name"},
    {"stats --db=", "--db needs a file name"},
    {"--db a stats --db b", "--db is given twice"},
    {"add", "add needs at least one folder"},
    {"add --fast /a", "add has no option --fast"},
    {"scan /a", "scan takes no folders"},
    {"search", "search needs words"},
    {"search --stdin queen", "takes no words"},
    {"search --limit 0 a", "--limit takes a number"},
    {"search --limit x a", "--limit takes a number"},
    {"search --limit", "--limit needs a value"},
    {"search --exact a", "search has no option --exact"},
    {"queue", "queue needs what to do"},
    {"queue shuffle", "queue has no \"shuffle\""},
    {"queue add 12", "needs --singer NAME"},
    {"queue add --singer Anna", "takes one song number"},
    {"queue add x --singer Anna", "a song number is a number"},
    {"queue add 0 --singer Anna", "a song number is a number"},
    {"queue add 12 --singer Anna --key 7", "--key takes a key from -6 to +6"},
    {"queue add 12 --singer Anna --key -7", "--key takes a key from -6 to +6"},
    {"queue add 12 --singer Anna --key 1.5", "--key takes a key"},
    {"queue add 12 --singer", "--singer needs a value"},
    {"queue list --all", "queue list has no option --all"},
    {"queue list 3", "queue list takes no words"},
    {"queue next 1", "queue next takes no words"},
    {"queue remove", "queue remove takes one position"},
    {"queue remove 0", "a position in the queue is a number from 1"},
    {"queue remove two", "a position in the queue is a number from 1"},
    {"queue move 1", "two positions"},
    {"queue move 1 2 3", "two positions"},
    {"queue move 1 99999999999", "a position in the queue is a number from 1"},
    {"queue clear --json", "queue clear has no option --json"},
    {"stats now", "stats takes no words"},
};

class LibraryArgumentsRefused : public ::testing::TestWithParam<Read> {};

TEST_P(LibraryArgumentsRefused, WithAComplaint) {
    const lyrics::Result<Invocation> invocation = parseArguments(split(GetParam().args));
    // The message is built only when the assertion fails, that is when there is an invocation to
    // describe. Stopping here also keeps error() from being asked of a success.
    ASSERT_FALSE(invocation.ok()) << GetParam().args << " was read as " << described(*invocation);
    EXPECT_THAT(invocation.error(), ::testing::HasSubstr(GetParam().means)) << GetParam().args;
}

INSTANTIATE_TEST_SUITE_P(Invocations, LibraryArgumentsRefused, ::testing::ValuesIn(kRefused), caseName);

}  // namespace
}  // namespace syllabeat::librarytool
