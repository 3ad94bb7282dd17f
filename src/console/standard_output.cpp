#include "console/standard_output.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "status/exit_code.h"

namespace tellaris {

int WithStandardOutputWritten(int exitCode, Messages& messages) {
    std::cout.flush();
    // The stream keeps only the mark of a failed write, not its reason: the first one ends its writing.
    if (std::cout.good() && std::ferror(stdout) == 0) return exitCode;
    messages.show("Standard output could not be written: what the program wrote there is incomplete");
    return std::max(exitCode, ExitCode::NotAllOk);
}

}  // namespace tellaris
