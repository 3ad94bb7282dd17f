#pragma once

#include <type_traits>
#include <vector>

#include "ui/counts_window_texts.h"

namespace tellaris::test {

// Every text of a language's counts window set, in the order of its members: a new member is walked
// without being named here.
inline std::vector<const char*> AllCountsTexts(const CountsWindowTexts& texts) {
    static_assert(std::is_standard_layout_v<CountsWindowTexts>);
    static_assert(sizeof(CountsWindowTexts) % sizeof(const char*) == 0, "only const char* members");
    const auto* first = reinterpret_cast<const char* const*>(&texts);
    return {first, first + sizeof(CountsWindowTexts) / sizeof(const char*)};
}

}  // namespace tellaris::test
