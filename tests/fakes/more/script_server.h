/*
 * Starts a Python script as a child process and holds it for the lifetime of the object. The
 * constructor returns only after the script has reported its port through a pipe, so a test can
 * connect straight away; otherwise it throws. Stopping asks with SIGTERM first, then kills, and in
 * both cases reaps the child.
 */
#pragma once

// A test server written in Python, started by the test with the system interpreter: it prints
// "PORT <n>" once it accepts connections on 127.0.0.1 and serves until it is sent SIGTERM.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fakes/fake_platform.h"

extern char** environ;

namespace tellaris::test {

class ScriptServer {
public:
    // script is a file of tests/data; its standard error goes to errorFile.
    ScriptServer(const std::string& script, const std::vector<std::string>& arguments, const std::string& errorFile) {
        std::vector<std::string> args = {"/usr/bin/python3", std::string(TELLARIS_TEST_DATA) + "/" + script};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers in argv refer to the strings in args, so args must not change between here
        // and the spawn.
        argv.reserve(args.size() + 1);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up its copy of the write end; otherwise a script that dies early would
        // never show as end of file, and readLine would wait out its full bound.
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            pid_ = -1;
            throw std::runtime_error("cannot start /usr/bin/python3");
        }
        const std::string line = readLine(out[0], std::chrono::seconds(20));
        close(out[0]);
        if (line.rfind("PORT ", 0) != 0) {
            // A destructor does not run when its constructor throws, so the child has to be
            // stopped here. Doing it before reading errorFile also means the script has finished
            // writing its error text.
            stop();
            throw std::runtime_error(script + " did not start: " + ReadFile(errorFile));
        }
        // "PORT 8080" has its number from index 5 on, giving 8080.
        port_ = std::stoi(line.substr(5));
    }

    ~ScriptServer() { stop(); }
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    int port() const { return port_; }
    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }

    void stop() {
        // This makes a second call, or the destructor after an explicit stop, do nothing. It also
        // keeps -1 away from kill, where it would address every process the caller may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // 100 tries 50 ms apart give the script about 5 seconds to end by itself.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    static std::string readLine(int fd, std::chrono::milliseconds bound) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + bound;
        while (line.find('\n') == std::string::npos) {
            // The time left is worked out afresh for each poll, so output trickling in cannot
            // stretch the wait beyond bound.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[256];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        // On a timeout or end of file there may be no newline, and the partial text is returned
        // whole. Anything read after the first newline is discarded.
        return line.substr(0, line.find('\n'));
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace tellaris::test
