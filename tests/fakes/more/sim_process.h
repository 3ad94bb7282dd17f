#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tellaris::test {

// tellaris-sim as a child process, for tests that talk to simulated loggers over loopback.
//
//   SimProcess sim({"--loggers", "2", "--date", "2026-03-10", "--time", "10:07"});
//   ASSERT_TRUE(sim.ready()) << sim.failure();
//   int port = sim.port(1);            // logger 1 (1-based)
//   ...
//   std::string report = sim.stop();   // what it printed after "ready" (the served counts)
//
// "--base-port 0" is added unless the arguments name a base port, so parallel tests never share
// ports, and "--seconds 300" unless they name a duration, so a crashed test leaves no process
// behind for long. The constructor waits (at most `bound`) until the simulator has printed "ready".
// Standard error goes to a temporary file (read it with stderrText(), e.g. for --trace output).
// Needs no Qt: the child is started with posix_spawn, so any test program can use it.
class SimProcess {
public:
    struct Logger {
        int number = 0;
        int port = 0;
        int code = 0;
    };

    SimProcess(const std::string& program, std::vector<std::string> args,
               std::chrono::milliseconds bound = std::chrono::seconds(20));
#ifdef TELLARIS_SIM
    explicit SimProcess(std::vector<std::string> args, std::chrono::milliseconds bound = std::chrono::seconds(20))
        : SimProcess(TELLARIS_SIM, std::move(args), bound) {}
#endif
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool ready() const { return ready_; }
    // Why it did not become ready, with what it printed.
    const std::string& failure() const { return failure_; }
    const std::vector<Logger>& loggers() const { return loggers_; }
    int port(int number) const;

    // Holds every logger still (SIGSTOP) until resume(): the system still accepts connections and keeps
    // what is sent, but nothing is answered, so a test can act before a program gets any reply.
    void pause();
    void resume();

    // Ends it with SIGTERM (at most `bound` for it to exit, then SIGKILL) and returns what it printed on
    // standard output after "ready". exitCode() is then its exit status (-1 when killed by a signal).
    std::string stop(std::chrono::milliseconds bound = std::chrono::seconds(20));
    int exitCode() const { return exitCode_; }
    // Everything it wrote on standard error so far.
    std::string stderrText() const;

private:
    std::string readLine(std::chrono::steady_clock::time_point deadline, bool& ok);

    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    std::string stderrPath_;
    std::string pending_;
    bool ready_ = false;
    bool stopped_ = false;
    int exitCode_ = -1;
    std::string failure_;
    std::vector<Logger> loggers_;
};

}  // namespace tellaris::test
