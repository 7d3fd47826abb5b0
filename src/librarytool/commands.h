#pragma once
// The subcommands of syllabeat-library; each returns the exit code of library_tool.h.

#include <iosfwd>

#include "library_arguments.h"

namespace syllabeat::librarytool {

int catalogueCommand(const Invocation& invocation, std::istream& in, std::ostream& out, std::ostream& err);
int queueCommand(const Invocation& invocation, std::ostream& out, std::ostream& err);

}  // namespace syllabeat::librarytool
