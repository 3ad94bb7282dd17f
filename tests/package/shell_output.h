#pragma once

#include <filesystem>
#include <string>

namespace tellaris::test {

// Runs a command through the shell and returns its standard output; the exit status goes to *status.
std::string Output(const std::string& command, int* status = nullptr);

// Whether a program of that name is on the PATH.
bool HaveProgram(const std::string& name);

// A path in single quotes, for a command line (the test's own paths hold no quote).
std::string Quoted(const std::filesystem::path& path);

// The value of the first "key=" line of a unit file the package ships; empty when there is none.
std::string UnitSetting(const std::string& unit, const std::string& key);

}  // namespace tellaris::test
