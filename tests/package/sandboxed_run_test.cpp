// The nightly service's command against a simulated fleet and a real SMTP server, in as much of the
// service's sandbox as a test can make without systemd (tests/data/sandboxed.sh): a read-only system
// but for the program folder, no capabilities, the unit's umask. The good logger's counts are saved,
// the failed one's report is mailed, and no file the run made can be read by others.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/fleet_fixture.h"
#include "fakes/more/run_program.h"
#include "fakes/more/smtp_sink.h"
#include "shell_output.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

const std::string Sandboxed = std::string(TELLARIS_TEST_DATA) + "/sandboxed.sh";
const char* const Unit = "tellaris-cli@.service";

std::set<fs::path> Tree(const fs::path& folder) {
    std::set<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) paths.insert(entry.path());
    return paths;
}

class SandboxedRun : public FleetRun {};

TEST_F(SandboxedRun, SavesTheCountsAndMailsTheReportOfAFailedLocationWithFilesForOwnerAndGroupOnly) {
    int status = -1;
    const std::string refusal =
        Output("/bin/sh " + Quoted(Sandboxed) + " 0027 " + Quoted(output.path()) + " -- true 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "no mount namespace here, so no read-only system: " << refusal;

    // What the script reproduces is what the unit asks for.
    EXPECT_EQ(UnitSetting(Unit, "ProtectSystem"), "strict");
    EXPECT_EQ(UnitSetting(Unit, "ReadWritePaths"), "%f");
    EXPECT_EQ(UnitSetting(Unit, "Environment"), "TELLARIS_HOME=%f");
    EXPECT_EQ(UnitSetting(Unit, "NoNewPrivileges"), "true");
    EXPECT_NE(ReadFile(fs::path(TELLARIS_SOURCE_DIR) / "packaging/systemd" / Unit).find("\nCapabilityBoundingSet=\n"),
              std::string::npos);
    const std::string umask = UnitSetting(Unit, "UMask");
    ASSERT_EQ(umask, "0027");
    std::istringstream command(UnitSetting(Unit, "ExecStart"));
    std::string program;
    command >> program;
    ASSERT_EQ(program, "/usr/bin/tellaris-cli");
    std::vector<std::string> args = {Sandboxed, umask, home.path().string(), "--", TELLARIS_CLI};
    for (std::string arg; command >> arg;) args.push_back(arg);

    startFleet(2, R"({"loggers": [{}, {"refuse": true}]})");
    setting("REDIAL", "2");  // failures are reported in the last round
    SmtpSink sink;
    setting("SMTPSERVER", sink.server());
    for (const auto& [key, value] : {std::pair{"ANALYSEMAIL", "1"},
                                     {"MFROM", "reports@example.org"},
                                     {"MTO1", "watch@example.org"},
                                     {"MTYPE1", "1"},
                                     {"MSUBJECT", "Analysis 2"}})
        bookValue(2, key, value);
    const std::set<fs::path> before = Tree(home.path());

    const ProgramResult r =
        RunProgram("/bin/sh", args, {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 120);
    sim->stop();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;  // logger 2 was never reached
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out << r.err;
    EXPECT_EQ(table[0]["Total OK"], "OK") << r.out;
    const std::string code = std::to_string(sim->loggers().at(0).code);
    for (const std::string& folder : {std::string("data"), "backup/" + code}) {
        int days = 0;
        for (const std::string& name : files(folder)) days += name.starts_with("DF") && name.ends_with("." + code);
        EXPECT_EQ(days, 3) << folder;
    }

    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u) << log();
    EXPECT_EQ(mails[0].rcptTo, std::vector<std::string>{"watch@example.org"});
    EXPECT_EQ(mails[0].subject, "Analysis 2");

    int made = 0;
    for (const fs::path& path : Tree(home.path())) {
        if (before.contains(path)) continue;
        ++made;
        EXPECT_EQ(fs::symlink_status(path).permissions() & fs::perms::others_all, fs::perms::none) << path;
    }
    EXPECT_GT(made, 6);  // the session log, the record of the last calls, the day files in both folders
}

}  // namespace
}  // namespace tellaris::test
