#pragma once

#include <initializer_list>
#include <string>

namespace tellaris::test {

// Bytes written out by hand in a test, e.g. Bytes({0xFF, 0x03, 0x00, 0x65, 0xEB}).
inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

}  // namespace tellaris::test
