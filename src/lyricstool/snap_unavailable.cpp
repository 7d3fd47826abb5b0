// snap in a build without the audio engine: the arguments are checked as in the full build,
// and then it says that this build cannot read the song.
#include <ostream>

#include "commands.h"
#include "lyrics_tool.h"
#include "snap_arguments.h"

namespace syllabeat::lyricstool {

int snapCommand(const std::vector<std::string>& words, std::ostream&, std::ostream& err) {
    const lyrics::Result<SnapArguments> parsed = parseSnapArguments(words);
    if (!parsed) {
        err << "syllabeat-lyrics: " << parsed.error() << '\n' << kUsage;
        return kExitUnreadable;
    }
    err << "syllabeat-lyrics: this build of syllabeat-lyrics has no audio engine, so it cannot read the song "
           "to snap times to it; use the full build. Nothing was written.\n";
    return kExitFindings;
}

}  // namespace syllabeat::lyricstool
