#include "tool_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "interchange/interchange.h"
#include "lyrics_tool.h"

namespace syllabeat::lyricstool::testing {

ToolRun runTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = runLyricsTool(args, out, err);
    return ToolRun{code, out.str(), err.str()};
}

int runToolBinary(const std::string& args, const lyrics::testing::TempDir& dir) {
    const std::string tool = std::string(SYLLABEAT_BINARY_DIR) + "/src/lyricstool/syllabeat-lyrics";
    const std::string command = "timeout --kill-after=5 " + std::to_string(kToolSeconds) + " '" + tool + "' " + args +
                                " >'" + dir.file("out") + "' 2>'" + dir.file("err") + "'";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

interchange::Song imported(const std::string& path) {
    lyrics::Result<interchange::Song> song = interchange::importFile(path);
    EXPECT_TRUE(song.ok()) << path << ": " << song.error();
    return song ? std::move(song).value() : interchange::Song{};
}

}  // namespace syllabeat::lyricstool::testing
