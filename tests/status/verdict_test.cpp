/*
 * Checks the rule that gives a location one verdict, and the words for it. VerdictOf reads the
 * location's status and, when given, the figures of this run; VerdictWords turns the verdict and
 * the same status into text. An unreadable folder or a leftOut cause outranks an OK call, and this
 * run's result outranks the recorded one.
 */
#include <gtest/gtest.h>

#include "status/verdict.h"

namespace tellaris {
namespace {

using namespace std::chrono_literals;

// One location as the model sees it, and how this run's session (if any) ended.
struct VerdictCase {
    const char* name;
    bool autostart;
    bool behind;
    LeftOutCause leftOut;
    std::optional<bool> recordOk;     // the record of its last calls: ended "OK", failed, or none
    std::optional<RowState> thisRun;  // how this run's session ended; none: not called by it
    Verdict verdict;
    const char* words;
};

class VerdictTable : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTable, EveryOutputNamesTheLocationByOneRule) {
    const VerdictCase& c = GetParam();
    LocationStatus l;
    l.row = 3;
    l.autostart = c.autostart;
    l.leftOut = c.leftOut;
    l.behind = c.behind;
    // Set by hand to agree with the other fields: a location is late only with autostart, no
    // leftOut cause and behind together.
    l.late = c.autostart && l.leftOut.empty() && c.behind;
    l.history.newest = 2026y / 12 / 14;
    l.history.ageNights = 4;
    // Asks whether there is a record, not whether it was OK: a recorded failure holds false and
    // must still produce a record.
    if (c.recordOk) {
        LastCalls record;
        record.attemptOk = *c.recordOk;
        l.calls.record = record;
    }
    RunFigures run;
    // The entry carries row 3, the same as l.row, which ties the session to this location. Without
    // a session a null pointer is passed below instead of empty figures.
    if (c.thisRun) run.called.push_back({3, *c.thisRun, {}});
    const RunFigures* figures = c.thisRun ? &run : nullptr;
    EXPECT_EQ(VerdictOf(l, figures), c.verdict);
    EXPECT_EQ(VerdictWords(l, c.verdict), c.words);
}

// A location that is behind becomes OkStillLate after an OK call. FailedThisRunAfterAnOkRecord is
// Late although its record says OK, since this run's result goes first. Without autostart, a
// location that is behind stays Fresh after a recorded failure, but an OK session in this run
// makes it OkStillLate.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerdictTable,
    ::testing::Values(
        VerdictCase{"Fresh", true, false, {}, true, std::nullopt, Verdict::Fresh, "fresh"},
        VerdictCase{"LateAfterAFailedCall", true, true, {}, false, std::nullopt, Verdict::Late, "late"},
        VerdictCase{"LateWithoutARecord", true, true, {}, std::nullopt, std::nullopt, Verdict::Late, "late"},
        VerdictCase{
            "LateAfterAnOkCall", true, true, {}, true, std::nullopt, Verdict::OkStillLate, "OK, still late 4 nights"},
        VerdictCase{"OkThisRunStillBehind",
                    true,
                    true,
                    {},
                    false,
                    RowState::Ok,
                    Verdict::OkStillLate,
                    "OK, still late 4 nights"},
        VerdictCase{"OkThisRunWithoutAutostart",
                    false,
                    true,
                    {},
                    std::nullopt,
                    RowState::Ok,
                    Verdict::OkStillLate,
                    "OK, still late 4 nights"},
        VerdictCase{"FailedThisRunAfterAnOkRecord", true, true, {}, true, RowState::Failed, Verdict::Late, "late"},
        VerdictCase{"OkThisRunAndDelivered", true, false, {}, true, RowState::Ok, Verdict::Fresh, "fresh"},
        VerdictCase{
            "BehindWithoutAutostartIsNoOnesConcern", false, true, {}, false, std::nullopt, Verdict::Fresh, "fresh"},
        VerdictCase{
            "LeftOutIsNeverFresh", true, false, LeftOutCause{LeftOutKind::UnusablePort, "70000", 0, {}}, true,
            std::nullopt, Verdict::NeverCalled,
            "never called: PORTNUMBER value '70000' is not a port from 1 to 65535: the location is not called"}),
    [](const ::testing::TestParamInfo<VerdictCase>& tested) { return std::string(tested.param.name); });

TEST(VerdictTest, OkStillLateWithNothingOnFileSaysSo) {
    LocationStatus l;
    l.behind = true;
    // With no newest day there is no age to give, so the text says nothing is on file. Once newest
    // is set, an ageNights of 1 takes the singular.
    EXPECT_EQ(VerdictWords(l, Verdict::OkStillLate), "OK, still late, nothing on file");
    l.history.newest = 2026y / 12 / 17;
    l.history.ageNights = 1;
    EXPECT_EQ(StillLateWords(l), "OK, still late 1 night");
}

// A backup folder that cannot be read is said whatever the run did, as a technician must mend it.
TEST(VerdictTest, AFolderThatCannotBeReadIsSaidWhateverTheRun) {
    LocationStatus l;
    l.row = 3;
    l.autostart = true;
    l.behind = true;
    l.history.folderProblem = "/b/008/: Permission denied";
    LastCalls record;
    record.attemptOk = true;
    l.calls.record = record;
    RunFigures run;
    run.called.push_back({3, RowState::Ok, {}});
    // The location is behind while its record and this run both say OK, which would otherwise give
    // OkStillLate; the folder's problem goes first with and without a run.
    EXPECT_EQ(VerdictOf(l, nullptr), Verdict::FolderUnreadable);
    EXPECT_EQ(VerdictOf(l, &run), Verdict::FolderUnreadable);
    EXPECT_EQ(VerdictWords(l, Verdict::FolderUnreadable),
              "the backup folder cannot be read: /b/008/: Permission denied");
    EXPECT_EQ(VerdictWords(l, Verdict::FolderUnreadable, Language::German),
              "der Sicherungsordner kann nicht gelesen werden: /b/008/: Permission denied");
    EXPECT_EQ(VerdictKey(Verdict::FolderUnreadable), "folder_unreadable");
}

}  // namespace
}  // namespace tellaris
