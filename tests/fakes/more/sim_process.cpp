/*
 * Launches a simulator program, reads its standard output until a "ready" line, and collects the
 * loggers it announces on the way. Startup problems do not throw: they leave ready_ unset and a
 * text in failure_. Standard output comes through a pipe whose unread part is kept in pending_,
 * shared by readLine and stop, while standard error goes to a temporary file that the destructor
 * removes. A process that started but never became ready keeps running until stop or the
 * destructor ends it.
 */
#include "fakes/more/sim_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tellaris::test {

namespace {

bool Names(const std::vector<std::string>& args, const std::string& option) {
    for (const std::string& a : args) {
        // Both "--seconds 5" and "--seconds=5" count as naming the option, while a longer option
        // that merely begins with it does not.
        if (a == option || a.rfind(option + "=", 0) == 0) return true;
    }
    return false;
}

int MsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A passed deadline becomes 0, because a negative timeout would make poll wait without end.
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

SimProcess::SimProcess(const std::string& program, std::vector<std::string> args, std::chrono::milliseconds bound) {
    if (!Names(args, "--base-port")) args.insert(args.end(), {"--base-port", "0"});
    if (!Names(args, "--seconds")) args.insert(args.end(), {"--seconds", "300"});

    // A writable array is needed, since mkstemp replaces the X characters in place with the name
    // it chose.
    char pattern[] = "/tmp/tellaris-sim-stderr-XXXXXX";
    const int errFd = mkstemp(pattern);
    if (errFd < 0) {
        failure_ = std::string("mkstemp: ") + std::strerror(errno);
        return;
    }
    stderrPath_ = pattern;
    int out[2];
    // Close-on-exec keeps both pipe ends out of other programs this process starts; a stray write
    // end there would hold the pipe open after the simulator is gone. The copy made on
    // STDOUT_FILENO does not carry the flag, so the child keeps its output.
    if (pipe2(out, O_CLOEXEC) != 0) {
        ::close(errFd);
        failure_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }

    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(errFd);
    stdoutFd_ = out[0];
    if (rc != 0) {
        pid_ = -1;
        // posix_spawn returns its error number, so rc is used here and not errno.
        failure_ = "cannot start " + program + ": " + std::strerror(rc);
        return;
    }

    // One deadline covers all the startup lines together, not each line separately.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::string seen;
    for (;;) {
        bool ok = false;
        const std::string line = readLine(deadline, ok);
        if (!ok) {
            failure_ = "no \"ready\" from " + program + "; stdout:\n" + seen + pending_ + "\nstderr:\n" + stderrText();
            return;
        }
        seen += line + "\n";
        if (line == "ready") break;
        Logger logger;
        int a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(line.c_str(), "logger %d %d.%d.%d.%d:%d code %d", &logger.number, &a, &b, &c, &d, &logger.port,
                        &logger.code) == 7)
            loggers_.push_back(logger);
    }
    ready_ = true;
}

SimProcess::~SimProcess() {
    // stop must come before the close, because it drains the rest of standard output from this
    // descriptor.
    stop();
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
    if (!stderrPath_.empty()) std::remove(stderrPath_.c_str());
}

// Bytes after the newline stay in pending_ for the next call, as one read can bring several lines.
// ok tells an empty line from failure, which is a timeout, a read error or the end of the pipe.
std::string SimProcess::readLine(std::chrono::steady_clock::time_point deadline, bool& ok) {
    ok = false;
    for (;;) {
        if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            ok = true;
            return line;
        }
        pollfd p{stdoutFd_, POLLIN, 0};
        const int n = poll(&p, 1, MsUntil(deadline));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        char buffer[4096];
        const ssize_t got = ::read(stdoutFd_, buffer, sizeof buffer);
        if (got <= 0) return {};
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

int SimProcess::port(int number) const {
    for (const Logger& l : loggers_) {
        if (l.number == number) return l.port;
    }
    return -1;
}

void SimProcess::pause() {
    if (!stopped_ && pid_ > 0) ::kill(pid_, SIGSTOP);
}

void SimProcess::resume() {
    if (!stopped_ && pid_ > 0) ::kill(pid_, SIGCONT);
}

std::string SimProcess::stop(std::chrono::milliseconds bound) {
    if (stopped_ || pid_ < 0) return {};
    resume();  // a held process would not see SIGTERM
    // Once set, pause, resume and a second stop send no more signals; after the process is reaped
    // its pid could belong to another one.
    stopped_ = true;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A process ended by a signal, including the SIGKILL above, is reported as -1.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The rest of standard output; the pipe is at its end now that the process is gone.
    std::string rest = pending_;
    pending_.clear();
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(stdoutFd_, buffer, sizeof buffer)) > 0) rest.append(buffer, static_cast<std::size_t>(got));
    return rest;
}

std::string SimProcess::stderrText() const {
    std::ifstream in(stderrPath_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace tellaris::test
