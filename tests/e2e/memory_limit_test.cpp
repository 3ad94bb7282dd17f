#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// Under a tight limit of address space (ulimit -v) at every size from where the system's loader first
// starts the program to where a run goes through: the program never dies of std::terminate; it ends with
// one line and exit 2, or runs its night to its end with the log closed (a save short of memory fails the
// location, exit 1).
TEST_F(FleetRun, ATightMemoryLimitEndsWithOneLineAtAnySize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves far more address space than any such limit";
#endif
    startFleet(1);
    bool ran = false;
    for (int megabytes = 64; megabytes <= 104 && !ran; megabytes += 4) {
        SCOPED_TRACE(megabytes);
        const ProgramResult r =
            RunProgram("/usr/bin/prlimit", {"--as=" + std::to_string(megabytes * 1024 * 1024), TELLARIS_CLI, "/A"},
                       {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 60);
        // The loader's own refusal, before any code of the program runs.
        if (r.exitCode == 127 && Contains(r.err, "error while loading shared libraries")) continue;
        ASSERT_TRUE(r.exitCode >= 0 && r.exitCode <= 2) << r.exitCode << "\n" << r.err;
        if (r.exitCode == 2) {
            EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
            EXPECT_TRUE(Contains(r.err, "tellaris-cli: out of memory")) << r.err;
            continue;
        }
        ran = true;
        EXPECT_TRUE(Contains(log(), "   Session closed!\r\n")) << log();
    }
    EXPECT_TRUE(ran) << "a run goes through within the sizes tried";
}

}  // namespace
}  // namespace tellaris::test
