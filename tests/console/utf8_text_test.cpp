#include <gtest/gtest.h>

#include <string>

#include "console/utf8_text.h"

namespace tellaris {
namespace {

// Valid UTF-8 stays; anything else (a lone Latin-1 byte, a cut sequence, an overlong form, a surrogate)
// is read as Latin-1, byte by byte.
TEST(Utf8TextTest, KeepsUtf8AndReadsEverythingElseAsLatin1) {
    struct Case {
        std::string bytes;
        std::string expected;
    };
    for (const Case& c :
         {Case{"Hall 7", "Hall 7"},
          Case{"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\xb2", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\xb2"},
          Case{"Caf\xe9", "Caf\xc3\xa9"}, Case{"end \xc3", "end \xc3\x83"}, Case{"\xc0\xaf", "\xc3\x80\xc2\xaf"},
          Case{"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"}}) {
        EXPECT_EQ(Utf8Text(c.bytes), c.expected) << c.bytes;
    }
}

}  // namespace
}  // namespace tellaris
