/*
 * Checks which location codes may serve as the name of a single folder, and the text shown for one
 * that may not.
 */
#include <gtest/gtest.h>

#include <string>

#include "startup/location_code.h"

namespace tellaris {
namespace {

TEST(LocationCodeTest, OnlyACodeThatNamesOneFolderIsUsable) {
    // An empty code passes, and dots are refused only when "." or ".." is the entire code. The
    // code with a NUL is built with its length, 4, because a plain literal would end at the NUL;
    // the literal is split so that "\0" and "1" do not merge into one octal escape.
    const std::pair<std::string, bool> cases[] = {
        {"101", true},
        {"AMS-1", true},
        {"", true},
        {"a.b", true},
        {"...", true},
        {".hidden", true},
        {"Zürich", true},
        {"a b", true},
        {"..x", true},
        {".", false},
        {"..", false},
        {"../../ESCAPE1", false},
        {"a/b", false},
        {"/etc", false},
        {"101/", false},
        {"a\\b", false},
        {"..\\x", false},
        {"\\", false},
        {std::string("10\0"
                     "1",
                     4),
         false},
        {std::string(1, '\0'), false},
        {std::string(MaxLocationCodeBytes, 'x'), true},
        {std::string(MaxLocationCodeBytes + 1, 'x'), false},  // names no file
        {std::string(300, '7'), false},
    };
    for (const auto& [code, usable] : cases) EXPECT_EQ(LocationCodeUsable(code), usable) << code;
}

TEST(LocationCodeTest, TheMessageEndsInTheCode) {
    EXPECT_EQ(LeftOutText(UnusableLocationCodeReason("../../ESCAPE1")),
              "Location code not usable as a folder name: ../../ESCAPE1");
}

}  // namespace
}  // namespace tellaris
