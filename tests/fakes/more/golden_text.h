#pragma once

#include <filesystem>
#include <string>

#include "fakes/fake_platform.h"

namespace tellaris::test {

// A whole output held at path below tests/data, with the program folder where it says {home}.
inline std::string GoldenText(const std::string& path, const std::string& home) {
    std::string text = ReadFile(std::filesystem::path(TELLARIS_TEST_DATA) / path);
    for (auto at = text.find("{home}"); at != std::string::npos; at = text.find("{home}", at + home.size()))
        text.replace(at, 6, home);
    return text;
}

}  // namespace tellaris::test
