#include "write_report.h"

#include <sys/stat.h>

#include <ostream>

#include "lyrics/file_names.h"
#include "lyrics_tool.h"

namespace syllabeat::lyricstool {

std::string keptAfterFailedSave(const std::string& file, bool saidNothingWritten) {
    struct stat st {};
    if (::stat(lyrics::resolveExistingName(file).c_str(), &st) != 0) {
        return "No file was made.";
    }
    return (saidNothingWritten ? "\"" : "Nothing was written; \"") + file + "\" is unchanged.";
}

int reportLyricsFileWrite(const lyrics::WriteReport& report, std::ostream& out, std::ostream& err) {
    if (!report.ok()) {
        // The first failure is the cause; the writer lists the steps it kept from being
        // saved after it, which tell a user nothing more.
        const lyrics::WriteFailure& cause = report.failures.front();
        err << "syllabeat-lyrics: " << cause.message << ' '
            << keptAfterFailedSave(report.fileName, cause.step == lyrics::WriteStep::Refused) << '\n';
        return kExitFindings;
    }
    out << report.fileName << '\n';
    return kExitOk;
}

}  // namespace syllabeat::lyricstool
