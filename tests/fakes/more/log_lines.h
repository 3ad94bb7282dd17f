#pragma once

#include <regex>
#include <string>
#include <vector>

#include "session/program.h"
#include "fakes/fake_platform.h"
#include "report/session_log.h"

namespace tellaris::test {

// The lines of the session log, each Stamped line without its stamp and its three spaces; a
// Dashed line keeps its "-   ". Empty lines are left out.
inline std::vector<std::string> LoggedTexts(const ReportContext& ctx) {
    static const std::regex stamp("^[0-9]{2,}:[0-9]{2}:[0-9]{2}:[0-9]{3}   ");
    const std::string text = ReadFile(LogFilePath(ctx));
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!line.empty())
            lines.push_back(std::regex_replace(line, stamp, "", std::regex_constants::format_first_only));
        start = end + 2;
    }
    return lines;
}

}  // namespace tellaris::test
