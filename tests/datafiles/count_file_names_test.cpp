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

// A name's day and a day's name digits, the century as the MA files have it.
TEST(CountFileNames, TheDateDigitsAreADayAndBack) {
    using namespace std::chrono;
    EXPECT_EQ(CalendarDayOfName("DF120508.007"), 2012y / May / 8);
    EXPECT_EQ(CalendarDayOfName("MA991231.007"), 1999y / December / 31);
    EXPECT_EQ(CalendarDayOfName("DF490101.007"), 2049y / January / 1);
    EXPECT_FALSE(CalendarDayOfName("DF120231.007").ok());
    for (const year_month_day day : {2012y / May / 8, 1999y / December / 31, 2049y / January / 1})
        EXPECT_EQ(CalendarDayOfName(CountFileName("DF", FileDateOf(day), "007")), day);
}

}  // namespace
}  // namespace tellaris
