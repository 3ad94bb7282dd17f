/*
 * Runs one program as a child process, with its output and error streams sent to two files, and
 * returns its exit code and both texts. The child goes from fork to execv or _exit and never
 * returns to the caller. The parent polls until the child ends or the bound passes, and reads the
 * files only after that.
 */
#include "e2e/run_program.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "fakes/fake_platform.h"

namespace tellaris::test {

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, const std::string& outputFolder,
                         int boundSeconds) {
    const std::string outPath = outputFolder + "/stdout.txt";
    const std::string errPath = outputFolder + "/stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit leaves out the exit handlers and stdio buffers copied from the parent; a failed
        // execv ends with the same 127.
        if (out < 0 || err < 0) ::_exit(127);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }

    ProgramResult result;
    if (pid < 0) return result;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // Overrides what waitpid stored, so even a child that exited just as the bound passed
            // counts as timed out and exitCode keeps its default.
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

}  // namespace tellaris::test
