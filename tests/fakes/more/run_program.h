#pragma once

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tellaris::test {

struct ProgramResult {
    int exitCode = -1;  // -1 when the program did not end by itself within the bound
    std::string out;
    std::string err;
};

// Runs a program to its end with extra environment variables, killing it after boundSeconds; its
// standard output and error go to files in outputFolder and are read back. whileRunning, when given,
// is called with the child's process id once it is started and then every 10 ms until it ends, so
// that a test can change the world under a running program.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, const std::string& outputFolder,
                         int boundSeconds = 60, const std::function<void(pid_t)>& whileRunning = {});

}  // namespace tellaris::test
