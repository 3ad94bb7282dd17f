#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "fakes/more/run_program.h"

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// The day files the fleet's loggers hold: three days before and up to the fleet's today.
std::vector<std::string> DayFiles(int location) {
    std::vector<std::string> names;
    for (const char* kind : {"DF", "MA"})
        for (int before : {2, 1, 0})
            names.push_back(kind + FleetFileDay(before) + "." + std::to_string(100 + location));
    return names;
}

// The run went on: every location of three was called, and only location 2, whose files were lost, failed;
// the full folder's log lines name each of its day files `rounds` times.
void ExpectOnlyLocationTwoLostItsFiles(const ProgramResult& r, const std::string& log, const fs::path& full,
                                       int rounds) {
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 3u) << r.out;
    EXPECT_EQ(table[0]["Total OK"], "OK");
    EXPECT_EQ(table[1]["Total OK"], "-");
    EXPECT_EQ(table[2]["Total OK"], "OK");
    for (const std::string& name : DayFiles(2))
        EXPECT_EQ(Count(log, (full / name).string() + " SaveError: No space left on device\r\n"), rounds)
            << name << "\n"
            << log;
    EXPECT_EQ(Count(log, " SaveError: "), 6 * rounds) << log;
}

std::vector<std::string> TemporaryFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) found.push_back(e.path().string());
    return found;
}

// The backup folder of location 2 runs full while the program writes: it holds earlier copies of every
// day file, and a file the program replaces goes through a temporary file of its process, numbered in
// turn, which is made to land on /dev/full. Works as root and as any user, with no mount.
TEST_F(FleetRun, FullBackupFolderFailsThatLocationAndKeepsEveryOtherFile) {
    startFleet(3);
    setting("MAXCONNECTIONS", "1");
    const fs::path full = home.path() / "backup" / "102";
    fs::create_directories(full);
    const std::string earlier = "an earlier good copy\r\n";
    for (const std::string& name : DayFiles(2)) WriteFile(full / name, earlier);

    // The loggers answer only once the traps are laid, so no file can be saved before, however slow the machine.
    sim->pause();
    bool planted = false;
    std::vector<std::string> traps;
    // More numbers than the run takes: the run replaces only these six files and trims its log.
    constexpr int Numbers = 64;
    const ProgramResult r = runCli({}, [&](pid_t pid) {
        if (planted) return;
        planted = true;
        for (const std::string& name : DayFiles(2)) {
            for (int n = 1; n <= Numbers; ++n) {
                traps.push_back((full / (name + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n))).string());
                fs::create_symlink("/dev/full", traps.back());
            }
        }
        sim->resume();
    });
    ASSERT_TRUE(planted);
    // A trap the run fell into went with its failed file; the others are the test's own.
    std::vector<std::string> sprung;
    for (const std::string& trap : traps) {
        if (fs::is_symlink(trap)) {
            fs::remove(trap);
        } else {
            sprung.push_back(trap);
        }
    }
    EXPECT_EQ(sprung.size(), DayFiles(2).size());

    const std::string text = log();
    ExpectOnlyLocationTwoLostItsFiles(r, text, full, 1);

    // Nothing else is lost: the earlier copies in the full folder, the data folder's copies of location 2,
    // and both copies of the other locations.
    for (const std::string& name : DayFiles(2)) EXPECT_EQ(ReadFile(full / name), earlier) << name;
    EXPECT_EQ(files("backup/102"), DayFiles(2));
    EXPECT_EQ(files("backup/101"), DayFiles(1));
    EXPECT_EQ(files("backup/103"), DayFiles(3));
    EXPECT_EQ(files("data").size(), 18u);
    EXPECT_EQ(TemporaryFiles(home.path()), std::vector<std::string>{});
}

// The data folder stops being a folder once the run has begun (replaced by a regular file, which
// stops root as well as any user). Every save into it fails and is logged, and fails its session; the
// backup copies are all written and the files that were in the folder are untouched.
TEST_F(FleetRun, DataFolderThatGoesAwayDuringTheRunFailsItsSessionsAndTheRunGoesOn) {
    startFleet(2);
    setting("RXTIMEOUT", "5");
    const fs::path data = home.path() / "data";
    const std::string earlier = "an earlier good copy\r\n";
    WriteFile(data / "MA260301.101", earlier);

    // The loggers answer only once the folder is gone, so no file can be saved before, however slow the
    // machine; start-up has checked the folder by the time the run begins.
    sim->pause();
    bool replaced = false;
    const ProgramResult r = runCli({}, [&](pid_t) {
        if (replaced || log().find("   Start application\r\n") == std::string::npos) return;
        replaced = true;
        fs::rename(data, home.path() / "data-moved");
        WriteFile(data, "not a folder");
        sim->resume();
    });
    ASSERT_TRUE(replaced);

    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out;
    for (const CliRow& row : table) EXPECT_EQ(row["Total OK"], "-");

    const std::string text = log();
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        for (const std::string& name : DayFiles(k)) {
            EXPECT_EQ(Count(text, home.folder() + "data/" + name + " SaveError: Not a directory\r\n"), 1)
                << name << "\n"
                << text;
        }
        EXPECT_EQ(files("backup/" + std::to_string(100 + k)), DayFiles(k));
    }
    EXPECT_EQ(Count(text, " SaveError: "), 12) << text;
    EXPECT_EQ(ReadFile(data), "not a folder");
    EXPECT_EQ(files("data-moved"), std::vector<std::string>{"MA260301.101"});
    EXPECT_EQ(ReadFile(home.path() / "data-moved" / "MA260301.101"), earlier);
    EXPECT_EQ(TemporaryFiles(home.path()), std::vector<std::string>{});
}

// A data folder that can take no file, night after night (a regular file where the folder of
// location 2 should be: it stops root too). Both rounds lose its files; round 2 writes the failure
// lines, the row stays "-" and the exit status says so. Location 1 is saved as always.
TEST_F(FleetRun, AFolderThatTakesNoFileFailsItsLocationInEveryRound) {
    startFleet(2);
    setting("REDIAL", "2");
    bookValue(2, "SUBFILEPATH", "blocked/102");
    WriteFile(home.path() / "data" / "blocked", "not a folder");

    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out;
    EXPECT_EQ(table[0]["Total OK"], "OK");
    EXPECT_EQ(table[1]["Total OK"], "-");

    const std::string text = log();
    const std::string folder = home.folder() + "data/blocked/102/";
    for (const std::string& name : DayFiles(2)) {
        EXPECT_EQ(Count(text, folder + name + " SaveError: Not a directory\r\n"), 2) << name << "\n" << text;
    }
    EXPECT_EQ(Count(text, " Saving files failed! (2)\r\n"), 1) << text;
    EXPECT_EQ(Count(text, "Saving files failed"), 1) << text;
    EXPECT_EQ(files("backup/102"), DayFiles(2));
    EXPECT_EQ(files("backup/101"), DayFiles(1));
    EXPECT_EQ(ReadFile(home.path() / "data" / "blocked"), "not a folder");
}

// Mounts a tiny file system on $1, fills it to the last byte, then runs the rest of the arguments.
constexpr const char* FullFolderScript =
    "mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 97\n"
    "head -c 1048576 /dev/zero > \"$1/filler\" 2>/dev/null\n"
    "shift\n"
    "exec \"$@\"\n";

// Ways to mount a file system for one program without touching the machine's own mounts: a user and
// mount namespace works for any user where the kernel allows it, a mount namespace alone for root.
std::vector<std::vector<std::string>> NamespaceCommands() {
    return {{"/usr/bin/unshare", "--user", "--map-root-user", "--mount"}, {"/usr/bin/unshare", "--mount"}};
}

// The backup folder of location 2 is a real file system that is full, on both nights a run of two
// rounds stands for: every file of location 2 fails with the system's own "No space left on device",
// its row is not "OK" after either round, round 2 writes the failure lines, and the exit status is 1.
TEST_F(FleetRun, BackupFolderOnAFullFileSystemFailsItsLocationInEveryRound) {
    startFleet(3);
    setting("REDIAL", "2");
    const fs::path full = home.path() / "backup" / "102";
    fs::create_directories(full);

    std::vector<std::string> prefix;
    for (const auto& command : NamespaceCommands()) {
        if (!fs::exists(command[0])) continue;
        std::vector<std::string> probe(command.begin() + 1, command.end());
        probe.insert(probe.end(), {"/bin/sh", "-c", FullFolderScript, "sh", full.string(), "/bin/true"});
        if (RunProgram(command[0], probe, {}, output.path().string(), 30).exitCode == 0) {
            prefix = command;
            break;
        }
    }
    if (prefix.empty())
        GTEST_SKIP()
            << "cannot mount a small file system here (no unshare, or neither user nor mount namespaces allowed)";

    std::vector<std::string> args(prefix.begin() + 1, prefix.end());
    args.insert(args.end(), {"/bin/sh", "-c", FullFolderScript, "sh", full.string(), TELLARIS_CLI});
    const ProgramResult r =
        RunProgram(prefix[0], args, {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 120);

    const std::string text = log();
    ExpectOnlyLocationTwoLostItsFiles(r, text, full, 2);
    EXPECT_EQ(Count(text, " Saving files failed! (2)\r\n"), 1) << text;
    // Only the full folder lost anything.
    EXPECT_EQ(files("backup/101"), DayFiles(1));
    EXPECT_EQ(files("backup/103"), DayFiles(3));
    EXPECT_EQ(files("data").size(), 18u);
}

}  // namespace
}  // namespace tellaris::test
