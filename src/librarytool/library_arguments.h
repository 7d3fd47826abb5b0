#pragma once
// The syllabeat-library command line read into what to do, before anything is opened.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lyrics/result.h"

namespace syllabeat::librarytool {

enum class Command {
    Help,
    Version,
    Add,
    Scan,
    Search,
    QueueAdd,
    QueueList,
    QueueNext,
    QueueRemove,
    QueueMove,
    QueueClear,
    Stats,
};

constexpr int kDefaultSearchLimit = 50;

struct Invocation {
    Command command = Command::Help;
    std::string db;                  // --db FILE; "" for the library's default file
    std::vector<std::string> words;  // add: the folders; search: the query's words
    bool json = false;               // search, queue list
    bool fromStdin = false;          // search --stdin: one query a line
    bool readLengths = true;         // add, scan: unless --no-lengths
    int limit = kDefaultSearchLimit;
    std::int64_t songId = 0;  // queue add
    std::string singer;       // queue add --singer
    std::optional<int> key;   // queue add --key
    int from = 0;             // queue remove POS, queue move FROM TO
    int to = 0;
};

// args are the words after the program's name. An Error is a complaint for the usage lines.
lyrics::Result<Invocation> parseArguments(const std::vector<std::string>& args);

}  // namespace syllabeat::librarytool
