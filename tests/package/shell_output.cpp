/*
 * Runs shell commands for the package tests and reads settings out of the shipped unit files.
 */
#include "shell_output.h"

#include <array>
#include <cstdio>

#include "fakes/fake_platform.h"

namespace tellaris::test {

std::string Output(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // *status stays untouched here, so callers start it at -1 to see the failure.
    if (!pipe) return out;
    std::array<char, 4096> chunk;
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    // This is the raw wait status, not the exit code: on Linux exit 1 arrives as 256. Compare it
    // only with 0.
    const int rc = pclose(pipe);
    if (status) *status = rc;
    return out;
}

bool HaveProgram(const std::string& name) {
    int status = -1;
    Output("command -v '" + name + "' >/dev/null 2>&1", &status);
    return status == 0;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string UnitSetting(const std::string& unit, const std::string& key) {
    // The added newline lets a key on the first line match too, and keeps UMask= from matching
    // inside a longer key.
    const std::string text = "\n" + ReadFile(std::filesystem::path(TELLARIS_SOURCE_DIR) / "packaging/systemd" / unit);
    const std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

}  // namespace tellaris::test
