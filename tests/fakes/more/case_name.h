#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace tellaris::test {

// A case's words as a test name: letters and digits kept, every run of other characters one '_', at
// most 40 characters. The same at every build, unlike the bytes of the case that gtest prints.
inline std::string CaseName(std::string_view words) {
    std::string name;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
        if (name.size() == 40) break;
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "none" : name;
}

// A name generator for a table whose cases name themselves: words(param) is unique within the table.
template <class Words>
auto NamedBy(Words words) {
    return [words](const auto& tested) { return CaseName(words(tested.param)); };
}

// A name generator for a table whose words may repeat once cut: the case's place, then its words.
template <class Words>
auto NumberedBy(Words words) {
    return [words](const auto& tested) { return std::to_string(tested.index) + "_" + CaseName(words(tested.param)); };
}

}  // namespace tellaris::test
