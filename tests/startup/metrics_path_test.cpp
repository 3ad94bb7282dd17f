/*
 * Tries paths for the metrics file against two real temporary folders and compares the reason for
 * refusal, or its absence. One folder plays the program folder, the other the place where the
 * metrics file normally goes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "fakes/fake_platform.h"
#include "startup/metrics_path.h"

namespace tellaris {
namespace {

namespace fs = std::filesystem;

// The metrics file is renamed over its path: only a plain file, or none, of nobody else may stand there.
TEST(MetricsPathProblem, OnlyAFileThatIsNoneOfTheProgramFoldersOwnMayBeReplaced) {
    test::TempDir home;
    test::TempDir textfile;
    home.write("Orvelle.ini", "BREVANT\n");
    home.write("LastCalls/calls.101", "attempt\n");
    textfile.write("tellaris.prom", "# earlier\n");
    // A FIFO exists but is no regular file; without it only links, devices and folders would test
    // that rule.
    ASSERT_EQ(::mkfifo((textfile.folder() + "fifo.prom").c_str(), 0600), 0);
    fs::create_symlink(textfile.path() / "tellaris.prom", textfile.path() / "link.prom");
    // A second way into the program folder, so a comparison of path texts alone would miss the
    // book behind it.
    fs::create_symlink(home.path(), textfile.path() / "home");
    const std::string book = "is the program folder's own Orvelle.ini";

    // A link as the last part of the path is refused even when it leads to a regular file, while
    // links and ".." further up are resolved first. Tellaris.ini, Quillon.log and Tellaris.lock
    // were never made here: their names are reserved whether or not the files exist.
    const struct {
        std::string path;
        std::optional<std::string> problem;
    } cases[] = {
        {textfile.folder() + "tellaris.prom", std::nullopt},
        {textfile.folder() + "new.prom", std::nullopt},
        {home.folder() + "tellaris.prom", std::nullopt},
        {textfile.folder() + "fifo.prom", "is not a regular file"},
        {textfile.folder() + "link.prom", "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {textfile.folder(), "is not a regular file"},
        {home.folder() + "Orvelle.ini", book},
        {home.folder() + "LastCalls/../Orvelle.ini", book},
        {textfile.folder() + "home/Orvelle.ini", book},
        {home.folder() + "Tellaris.ini", "is the program folder's own Tellaris.ini"},
        {home.folder() + "Quillon.log", "is the program folder's own Quillon.log"},
        {home.folder() + "Tellaris.lock", "is the program folder's own Tellaris.lock"},
        {home.folder() + "LastCalls/calls.101", "is in the folder LastCalls of the records of the last calls"},
        {home.folder() + "LastCalls/late-mailed.102", "is in the folder LastCalls of the records of the last calls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MetricsPathProblem(test::RealFiles(), c.path, home.folder()), c.problem) << c.path;
}

}  // namespace
}  // namespace tellaris
