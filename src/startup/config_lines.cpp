#include "startup/config_lines.h"

#include "core/text.h"

namespace tellaris {

std::vector<std::string> ConfigLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

KeyValueLine SplitKeyValue(const std::string& line) {
    KeyValueLine out;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        out.shape = KeyValueLine::Shape::NoEquals;
        return out;
    }
    const std::size_t brace = line.find('{');
    if (brace != std::string::npos && brace < equals) {
        out.shape = KeyValueLine::Shape::CommentBeforeEquals;
        return out;
    }
    out.key = Trim(line.substr(0, equals));
    const std::size_t valueEnd = brace == std::string::npos ? line.size() : brace;
    out.value = Trim(line.substr(equals + 1, valueEnd - equals - 1));
    return out;
}

std::optional<long long> WholeNumberIn(const std::string& value, long long lowest, long long highest) {
    const auto number = ParseWholeNumber(value);
    if (!number || *number < lowest || *number > highest) return std::nullopt;
    return number;
}

}  // namespace tellaris
