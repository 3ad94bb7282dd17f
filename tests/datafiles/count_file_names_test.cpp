#include <gtest/gtest.h>

#include "datafiles/count_file_names.h"

namespace tellaris {
namespace {

// The mail takes every file that ends as the location's count files do, and no other location's.
TEST(CountFileNames, AFileIsTheLocationsByItsWholeCodeAfterTheDot) {
    EXPECT_EQ(CountFileName("DF", "120508", "007"), "DF120508.007");
    EXPECT_TRUE(EndsAsCountFileOf(CountFileName("MA", "120508", "007"), "007"));
    EXPECT_TRUE(EndsAsCountFileOf("notes.007", "007"));
    EXPECT_FALSE(EndsAsCountFileOf("DF120508.1007", "007"));
    EXPECT_FALSE(EndsAsCountFileOf("DF120508007", "007"));
    EXPECT_FALSE(EndsAsCountFileOf(".007", "007"));
    EXPECT_FALSE(EndsAsCountFileOf("DF120508.007.tmp", "007"));
}

}  // namespace
}  // namespace tellaris
