/*
 * Is the entry to the whole tool: it has the arguments parsed, then answers by itself or passes
 * the Invocation on. Help and version are printed here without opening a library. Queue commands
 * go to queueCommand and the others to catalogueCommand, whose exit codes are returned unchanged.
 * It reads and writes only through the streams it is given, so a caller can supply string streams
 * and check what comes out.
 */
#include "library_tool.h"

#include <ostream>

#include "commands.h"
#include "library_arguments.h"

#ifndef SYLLABEAT_VERSION
#error "SYLLABEAT_VERSION must be defined by the build"
#endif

namespace syllabeat::librarytool {

namespace {

// Printed on err after a complaint and on out as the start of the help. A command or option added
// to the parser has to be added here by hand.
constexpr const char* kUsage =
    "usage: syllabeat-library [--db FILE] add [--no-lengths] DIR...\n"
    "       syllabeat-library [--db FILE] scan [--no-lengths]\n"
    "       syllabeat-library [--db FILE] search [--json] [--limit N] WORDS...\n"
    "       syllabeat-library [--db FILE] search --stdin [--json] [--limit N]\n"
    "       syllabeat-library [--db FILE] queue add ID --singer NAME [--key N]\n"
    "       syllabeat-library [--db FILE] queue list [--json]\n"
    "       syllabeat-library [--db FILE] queue next | remove POS | move FROM TO | clear\n"
    "       syllabeat-library [--db FILE] stats\n"
    "       syllabeat-library --help | --version\n";

// Follows kUsage directly, hence the empty first line. The numbers in it are plain text: the
// default of 50 repeats kDefaultSearchLimit and the keys -6 to +6 repeat the range in parseQueue,
// so they must be changed together.
constexpr const char* kHelp =
    "\n"
    "The song library and the singers' queue of a karaoke night, in one SQLite file that the\n"
    "player's windows share. --db FILE names it (before or after the command); the default is\n"
    "$XDG_DATA_HOME/syllabeat/library.sqlite3 (~/.local/share/syllabeat/library.sqlite3).\n"
    "\n"
    "  add DIR...        adds folders and scans them for songs, with progress on standard\n"
    "                    error and a summary on standard output\n"
    "  scan              scans every folder added again: new, changed and removed songs\n"
    "                    add and scan read the headers first, then, in a second pass, the\n"
    "                    lengths of songs whose length is not known yet; --no-lengths leaves\n"
    "                    that pass out\n"
    "  search WORDS...   songs whose title or artist has words beginning with each word, one\n"
    "                    a line: ID, artist, title and file, separated by tabs; --json gives\n"
    "                    a JSON array; --limit N at most N matches (default 50)\n"
    "  search --stdin    one query a line from standard input; each one's matches are\n"
    "                    followed by an empty line (with --json: one array a line)\n"
    "  queue add ID --singer NAME [--key N]\n"
    "                    asks for song ID for a singer; the key (-6 to +6) defaults to the\n"
    "                    one this singer last sang the song in, else 0. The request goes\n"
    "                    where the rotation puts it: singers take turns in the order they\n"
    "                    first asked, each turn their oldest request\n"
    "  queue list        the play order, numbered from 1, with each entry's wait; --json\n"
    "  queue next        takes the next entry off as sung and prints it\n"
    "  queue remove POS  takes entry POS out of the queue\n"
    "  queue move FROM TO  moves entry FROM to position TO (TO 1: play it next)\n"
    "  queue clear       empties the queue\n"
    "  stats             how many songs, by kind, missing, with problems; the queue's length\n"
    "\n"
    "Exit status: 0 done, 1 the library could not be opened or changed (it is damaged, locked\n"
    "by another program, no library, or the song or position is not there; next on an empty\n"
    "queue), 2 a usage error.\n";

}  // namespace

int runLibraryTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    // Parsing comes first and opens nothing, so a mistyped command ends with code 2 before any
    // database is touched.
    lyrics::Result<Invocation> invocation = parseArguments(args);
    if (!invocation) {
        err << "syllabeat-library: " << invocation.error() << '\n' << kUsage;
        return kExitUsage;
    }
    // Lists every Command and has no default, so a compiler that warns about unhandled enum values
    // will point here when one is added.
    switch (invocation->command) {
    case Command::Help: out << kUsage << kHelp; return kExitOk;
    case Command::Version: out << "syllabeat-library " << SYLLABEAT_VERSION << '\n'; return kExitOk;
    case Command::QueueAdd:
    case Command::QueueList:
    case Command::QueueNext:
    case Command::QueueRemove:
    case Command::QueueMove:
    // Gets no input stream; among the commands only search reads one.
    case Command::QueueClear: return queueCommand(*invocation, out, err);
    case Command::Add:
    case Command::Scan:
    case Command::Search:
    case Command::Stats: return catalogueCommand(*invocation, in, out, err);
    }
    // Reached only if command holds a value outside the enum's names; it also gives the function a
    // return on every path.
    return kExitUsage;
}

}  // namespace syllabeat::librarytool
