#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tellaris {

// The lines of Tellaris.ini or Orvelle.ini; a line may end in CR LF or LF, and the CR is dropped.
std::vector<std::string> ConfigLines(const std::string& bytes);

// A key=value line split by the rule both files share: the value ends at the first "{" (a comment).
struct KeyValueLine {
    enum class Shape { Ok, NoEquals, CommentBeforeEquals };
    Shape shape = Shape::Ok;
    std::string key;    // blanks removed at both ends, case as written
    std::string value;  // blanks removed at both ends, case as written
};

// The line has its tabs removed already.
KeyValueLine SplitKeyValue(const std::string& line);

// The nearest whole number of a value (an exact half to the even one) when it lies in lowest..highest.
std::optional<long long> WholeNumberIn(const std::string& value, long long lowest, long long highest);

}  // namespace tellaris
