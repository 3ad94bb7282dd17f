#include <gtest/gtest.h>

#include "core/text.h"

namespace tellaris {
namespace {

// --check names the key a misspelt one is nearest to by this count of one-character edits.
TEST(EditDistance, CountsInsertionsDeletionsAndReplacements) {
    EXPECT_EQ(EditDistance("", ""), 0u);
    EXPECT_EQ(EditDistance("", "ETO"), 3u);
    EXPECT_EQ(EditDistance("REDIAL", "REDIAL"), 0u);
    EXPECT_EQ(EditDistance("REDAIL", "REDIAL"), 2u);       // two letters swapped
    EXPECT_EQ(EditDistance("RXTIMEOUT", "RXTIMOUT"), 1u);  // one left out
    EXPECT_EQ(EditDistance("SMTPSERVER", "SMTPSERVERS"), 1u);
    EXPECT_EQ(EditDistance("DATAPATH", "BACKUPDATAPATH"), 6u);
    EXPECT_EQ(EditDistance("kitten", "sitting"), EditDistance("sitting", "kitten"));
}

}  // namespace
}  // namespace tellaris
