/*
 * Builds the Debian package from an existing build tree with cpack, checks its name and contents
 * with dpkg-deb, and runs the manual pages through groff. Both tests start these tools through one
 * shell helper, so the tools must be installed. The build and source folders come from
 * compile-time macros.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fakes/fake_platform.h"

namespace tellaris::test {
namespace {

// Runs a command through the shell and returns its standard output; the exit status goes to *status.
std::string Output(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // Without a pipe *status stays untouched, so callers that check it start from -1.
    if (!pipe) return out;
    std::array<char, 4096> chunk;
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    // This is the wait status, not the plain exit code: a command that exits with 1 gives 256, so
    // compare it only with 0.
    const int rc = pclose(pipe);
    if (status) *status = rc;
    return out;
}

// The path itself must hold no single quote, which would end the quoting early.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(DebPackage, HoldsTheProgramsManPagesExamplesAndNightlyUnits) {
    TempDir out;
    int status = -1;
    const std::string log = Output("cpack -G DEB --config " + Quoted(TELLARIS_BUILD_DIR "/CPackConfig.cmake") +
                                       " -B " + Quoted(out.path()) + " 2>&1",
                                   &status);
    ASSERT_EQ(status, 0) << log;
    std::filesystem::path deb;
    for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    // With no .deb found the name is empty and rfind gives npos, so this fails too.
    ASSERT_EQ(deb.filename().string().rfind("tellaris_" TELLARIS_VERSION_TEXT "_", 0), 0u) << log;

    EXPECT_EQ(Output("dpkg-deb -f " + Quoted(deb) + " Package"), "tellaris\n");
    const std::string files = Output("dpkg-deb -c " + Quoted(deb));
    // The line end in each path keeps "./usr/bin/tellaris" from matching the tellaris-cli line.
    for (const char* path : {"./usr/bin/tellaris\n", "./usr/bin/tellaris-cli\n", "./usr/bin/tellaris-sim\n",
                             "./usr/share/man/man1/tellaris.1.gz\n", "./usr/share/man/man1/tellaris-cli.1.gz\n",
                             "./usr/share/man/man1/tellaris-sim.1.gz\n",
                             "./usr/share/doc/tellaris/examples/Tellaris.ini\n",
                             "./usr/share/doc/tellaris/examples/Orvelle.ini\n",
                             "./usr/lib/systemd/system/tellaris-cli@.service\n",
                             "./usr/lib/systemd/system/tellaris-cli@.timer\n",
                             "./usr/lib/sysusers.d/tellaris.conf\n"}) {
        EXPECT_NE(files.find(path), std::string::npos) << "missing " << path << files;
    }
}

TEST(ManPages, FormatWithoutWarnings) {
    for (const char* page : {"tellaris.1", "tellaris-cli.1", "tellaris-sim.1"}) {
        int status = -1;
        // -z drops the formatted page, so only the warnings are captured.
        const std::string warnings =
            Output("groff -man -ww -z " + Quoted(std::filesystem::path(TELLARIS_SOURCE_DIR) / "man" / page) + " 2>&1",
                   &status);
        EXPECT_EQ(status, 0) << page;
        EXPECT_EQ(warnings, "") << page;
    }
}

}  // namespace
}  // namespace tellaris::test
