/*
 * Checks when messages get a "<3>" or "<4>" priority in front, by giving StderrMessages a
 * temporary file and reading its bytes back. JOURNAL_STREAM is state of the whole process, so the
 * first test sets or unsets it before building the object and unsets it at the end. The second
 * test passes values straight to IsJournalStream and leaves the environment alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "platform/qt/stderr_messages.h"

namespace tellaris {
namespace {

std::string JournalStreamOf(std::FILE* file) {
    struct stat st {};
    EXPECT_EQ(::fstat(::fileno(file), &st), 0);
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Rewinding writes out what is still buffered and lets the stream turn from writing to reading.
// The int holds EOF apart from a byte of value 0xFF.
std::string Written(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

// The journal's stream is the one JOURNAL_STREAM names; a redirected standard error of a service is not.
TEST(StderrMessagesTest, LinesCarryTheirPriorityOnlyOnTheJournalsStream) {
    struct Case {
        bool named;  // JOURNAL_STREAM names this very file
        bool set;    // JOURNAL_STREAM is set at all
        const char* expected;
    };
    for (const Case c : {Case{true, true, "<3>no marker\n<4>location 2 passed over\n"},
                         Case{false, true, "no marker\nlocation 2 passed over\n"},
                         Case{false, false, "no marker\nlocation 2 passed over\n"}}) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        if (c.set) {
            ::setenv("JOURNAL_STREAM", c.named ? JournalStreamOf(file).c_str() : "1:2", 1);
        } else {
            ::unsetenv("JOURNAL_STREAM");
        }
        {
            // The object is built after the environment is set and ends with this scope, before
            // the file is read.
            StderrMessages messages(file);
            messages.show("no marker");
            messages.warn("location 2 passed over");
        }
        EXPECT_EQ(Written(file), c.expected) << c.named << c.set;
        std::fclose(file);
    }
    ::unsetenv("JOURNAL_STREAM");
}

TEST(StderrMessagesTest, AJournalStreamValueThatIsNoDeviceAndInodeNamesNoStream) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string named = JournalStreamOf(file);
    EXPECT_TRUE(IsJournalStream(named.c_str(), ::fileno(file)));
    // The last two values derive from the accepted one: one has text after the inode, the other is
    // the device number alone.
    for (const std::string& bad :
         std::vector<std::string>{"", ":", "abc", named + "x", named.substr(0, named.find(':'))}) {
        EXPECT_FALSE(IsJournalStream(bad.c_str(), ::fileno(file))) << bad;
    }
    EXPECT_FALSE(IsJournalStream(nullptr, ::fileno(file)));
    std::fclose(file);
}

}  // namespace
}  // namespace tellaris
