#include "write_report.h"

#include <ostream>

#include "lyrics_tool.h"

namespace syllabeat::lyricstool {

int ReportLyricsFileWrite(const lyrics::WriteReport& report, std::ostream& out, std::ostream& err)
{
    if (!report.ok()) {
        err << "syllabeat-lyrics: " << report.failures.front().message << '\n';
        if (report.failures.size() > 1) {
            err << "syllabeat-lyrics: (" << report.failures.size() - 1
                << " later steps failed with it; the old file, if any, is unchanged)\n";
        }
        return kExitFindings;
    }
    out << report.fileName << '\n';
    return kExitOk;
}

}  // namespace syllabeat::lyricstool
