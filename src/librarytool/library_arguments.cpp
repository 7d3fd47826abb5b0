/*
 * Turns the words of the command line into an Invocation, or into an Error with the complaint to
 * print. parseArguments first picks out the options valid for every command and sets the rest
 * aside; the first word left names the command. Words then hands the others one at a time to the
 * parser of that command, which fills in the Invocation it was given by value. Nothing is opened
 * here, so a song number or position is checked for its range only, not for whether it exists.
 */
#include "library_arguments.h"

#include <charconv>
#include <limits>

namespace syllabeat::librarytool {

namespace {

using lyrics::Error;
using lyrics::Result;

// A whole word as a number in [low, high], a leading + allowed; nothing otherwise.
std::optional<std::int64_t> number(const std::string& word, std::int64_t low, std::int64_t high) {
    std::string_view digits = word;
    // from_chars reads a leading '-' but not a '+', so the plus is taken off by hand: "+4" gives
    // 4, while "+" alone and "++4" are refused.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || digits.starts_with('+')) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end test refuses trailing characters, as in "12a", and code covers both no digits and a
    // number too large for 64 bits. With the range -6 to 6, "7" gives nothing.
    if (code != std::errc() || end != digits.data() + digits.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The words of one subcommand: its options (with their values) and the rest.
class Words {
public:
    explicit Words(std::vector<std::string> words) : m_words(std::move(words)) {}

    bool empty() const { return m_next >= m_words.size(); }
    // The next word and whether it came after "--" (so is never an option).
    bool take(std::string& word, bool& literal) {
        // Only the first "--" is swallowed. After it m_literal stays set, so from "--", "-x", "--"
        // the caller gets "-x" and then "--", both as plain words.
        while (m_next < m_words.size() && !m_literal && m_words[m_next] == "--") {
            m_literal = true;
            ++m_next;
        }
        if (m_next >= m_words.size()) return false;
        literal = m_literal;
        word = m_words[m_next++];
        return true;
    }
    // Call it straight after take has returned the option. The next word is taken as it stands,
    // even with a leading dash, which is what lets "--key -3" work.
    Result<std::string> value(const std::string& option) {
        if (m_next >= m_words.size()) return Error{option + " needs a value"};
        return m_words[m_next++];
    }

private:
    std::vector<std::string> m_words;
    std::size_t m_next = 0;
    bool m_literal = false;
};

// A lone "-" is a plain word. A negative number standing by itself counts as an option, so "queue
// move -1 2" is refused as having no option -1.
bool isOption(const std::string& word, bool literal) { return !literal && word.size() > 1 && word[0] == '-'; }

Error unknownOption(const std::string& where, const std::string& option) {
    return Error{where + " has no option " + option};
}

// Serves both add and scan, which share --no-lengths; takesFolders decides whether plain words are
// folders or an error.
Result<Invocation> parseScan(Invocation invocation, Words& words, bool takesFolders) {
    const std::string where = takesFolders ? "add" : "scan";
    std::string word;
    bool literal = false;
    while (words.take(word, literal)) {
        if (isOption(word, literal)) {
            if (word != "--no-lengths") return unknownOption(where, word);
            invocation.readLengths = false;
        } else if (takesFolders) {
            invocation.words.push_back(word);
        } else {
            return Error{"scan takes no folders (it rescans every folder added); use add DIR to add one"};
        }
    }
    // Tested after the loop, as options may stand before, between or after the folders.
    if (takesFolders && invocation.words.empty()) return Error{"add needs at least one folder"};
    return invocation;
}

Result<Invocation> parseSearch(Invocation invocation, Words& words) {
    std::string word;
    bool literal = false;
    while (words.take(word, literal)) {
        if (!isOption(word, literal)) {
            invocation.words.push_back(word);
        } else if (word == "--json") {
            invocation.json = true;
        } else if (word == "--stdin") {
            invocation.fromStdin = true;
        } else if (word == "--limit") {
            Result<std::string> text = words.value(word);
            if (!text) return Error{text.error()};
            // The upper bound of 100000 also keeps the cast to int below from losing anything.
            const auto limit = number(*text, 1, 100000);
            if (!limit) return Error{"--limit takes a number of matches from 1 to 100000, not \"" + *text + "\""};
            invocation.limit = static_cast<int>(*limit);
        } else {
            return unknownOption("search", word);
        }
    }
    // Words and --stdin exclude each other, and one of them is required. Both tests wait until all
    // words are read, so the order they were typed in does not matter.
    if (invocation.fromStdin && !invocation.words.empty()) {
        return Error{"search --stdin reads its queries from standard input and takes no words"};
    }
    if (!invocation.fromStdin && invocation.words.empty()) return Error{"search needs words to look for, or --stdin"};
    return invocation;
}

// Positions count from 1, as queue list numbers them. The bound is the largest int, so the cast
// cannot overflow.
Result<int> position(const std::string& word) {
    const auto value = number(word, 1, std::numeric_limits<int>::max());
    if (!value) return Error{"a position in the queue is a number from 1, not \"" + word + "\""};
    return static_cast<int>(*value);
}

// The first word is the action and must come before its options: "queue --json list" takes
// "--json" for the action and fails. The loop then gathers options and plain words, and only
// afterwards are the words counted and read for that action. The command itself is set here, not
// in parseArguments.
Result<Invocation> parseQueue(Invocation invocation, Words& words) {
    std::string action;
    bool literal = false;
    if (!words.take(action, literal)) return Error{"queue needs what to do: add, list, next, remove, move or clear"};
    std::vector<std::string> rest;
    std::string word;
    while (words.take(word, literal)) {
        if (!isOption(word, literal)) {
            // Options are tied to their action, so "queue list --key 2" is refused here, before
            // the words are counted.
            rest.push_back(word);
        } else if (action == "list" && word == "--json") {
            invocation.json = true;
        } else if (action == "add" && (word == "--singer" || word == "--key")) {
            Result<std::string> text = words.value(word);
            if (!text) return Error{text.error()};
            if (word == "--singer") {
                invocation.singer = *text;
            } else {
                const auto key = number(*text, -6, 6);
                if (!key) return Error{"--key takes a key from -6 to +6, not \"" + *text + "\""};
                // The key stays unset unless the option was given, so an explicit 0 can be told
                // from no key at all.
                invocation.key = static_cast<int>(*key);
            }
        } else {
            return unknownOption("queue " + action, word);
        }
    }
    // Checks how many plain words the action got and builds the complaint, such as "queue list
    // takes no words".
    const auto expect = [&](std::size_t count, const char* what) -> Result<bool> {
        if (rest.size() != count) return Error{"queue " + action + " takes " + what};
        return true;
    };
    // Holds the outcome of the count check until the end. Each branch that reads rest does so only
    // when shape is good, since rest[0] or rest[1] may not exist otherwise.
    Result<bool> shape = true;
    if (action == "add") {
        invocation.command = Command::QueueAdd;
        shape = expect(1, "one song number (from search) and --singer NAME");
        if (shape) {
            const auto id = number(rest[0], 1, std::numeric_limits<std::int64_t>::max());
            if (!id) return Error{"a song number is a number from 1, as search prints it, not \"" + rest[0] + "\""};
            invocation.songId = *id;
            // An empty name given with --singer is refused just like a missing one.
            if (invocation.singer.empty()) return Error{"queue add needs --singer NAME: who is going to sing"};
        }
    } else if (action == "list" || action == "next" || action == "clear") {
        invocation.command = action == "list"   ? Command::QueueList
                             : action == "next" ? Command::QueueNext
                                                : Command::QueueClear;
        shape = expect(0, "no words");
    } else if (action == "remove") {
        invocation.command = Command::QueueRemove;
        shape = expect(1, "one position, as queue list numbers it");
        if (shape) {
            Result<int> from = position(rest[0]);
            if (!from) return Error{from.error()};
            invocation.from = *from;
        }
    } else if (action == "move") {
        invocation.command = Command::QueueMove;
        shape = expect(2, "two positions: FROM TO");
        if (shape) {
            Result<int> from = position(rest[0]);
            if (!from) return Error{from.error()};
            Result<int> to = position(rest[1]);
            if (!to) return Error{to.error()};
            invocation.from = *from;
            invocation.to = *to;
        }
    } else {
        return Error{"queue has no \"" + action + "\"; it takes add, list, next, remove, move or clear"};
    }
    if (!shape) return Error{shape.error()};
    return invocation;
}

}  // namespace

// Goes over the words twice: once for the options that may stand anywhere, then again through
// Words for the command's own. Help and version return at once, so "queue nonsense --help" shows
// the help rather than an error.
Result<Invocation> parseArguments(const std::vector<std::string>& args) {
    Invocation invocation;
    // --db, --help and --version may stand anywhere before a "--".
    std::vector<std::string> rest;
    bool dbGiven = false;
    bool literal = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (literal) {
            rest.push_back(word);
            continue;
        }
        if (word == "--") {
            literal = true;
            // The "--" is passed on, because Words needs to see it too. In "add -- --db" the last
            // word therefore ends up as a folder.
            rest.push_back(word);
        } else if (word == "--db" || word.starts_with("--db=")) {
            if (dbGiven) return Error{"--db is given twice"};
            dbGiven = true;
            if (word == "--db") {
                if (i + 1 >= args.size()) return Error{"--db needs a file name"};
                // Steps over the file name so the loop does not meet it again as a word. It is
                // taken whatever it looks like: "--db --help" names a file "--help".
                invocation.db = args[++i];
            } else {
                // Drops the five characters of "--db="; "--db=a.sqlite3" leaves "a.sqlite3".
                invocation.db = word.substr(5);
            }
            // Refused because an empty db in the Invocation stands for the default file; an empty
            // name would silently open that one.
            if (invocation.db.empty()) return Error{"--db needs a file name"};
        } else if (word == "--help" || word == "-h") {
            invocation.command = Command::Help;
            return invocation;
        } else if (word == "--version") {
            invocation.command = Command::Version;
            return invocation;
        } else {
            rest.push_back(word);
        }
    }
    // Must come before the lines below, which read rest.front() and begin() + 1.
    if (rest.empty()) return Error{"which command? add, scan, search, queue or stats"};
    const std::string command = rest.front();
    Words words(std::vector<std::string>(rest.begin() + 1, rest.end()));
    if (command == "add") {
        invocation.command = Command::Add;
        return parseScan(invocation, words, true);
    }
    if (command == "scan") {
        invocation.command = Command::Scan;
        return parseScan(invocation, words, false);
    }
    if (command == "search") {
        invocation.command = Command::Search;
        return parseSearch(invocation, words);
    }
    if (command == "queue") return parseQueue(invocation, words);
    if (command == "stats") {
        invocation.command = Command::Stats;
        // Asks Words directly instead of taking words, so options are refused here as well.
        if (!words.empty()) return Error{"stats takes no words"};
        return invocation;
    }
    return Error{"unknown command \"" + command + "\""};
}

}  // namespace syllabeat::librarytool
