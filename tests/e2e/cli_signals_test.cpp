#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "fakes/more/smtp_sink.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// A shell or cron pipe that closes after the first line: the run goes on to its end and writes its log.
TEST_F(FleetRun, AClosedOutputPipeNeverEndsTheRun) {
    startFleet(6);
    setting("MAXCONNECTIONS", "2");
    const std::string status = output.folder() + "status.txt";
    const ProgramResult r =
        RunProgram("/bin/sh", {"-c", "{ \"$0\" /A; echo $? > \"$1\"; } | head -1", TELLARIS_CLI, status},
                   cliEnvironment(), output.path().string(), 120);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(ReadFile(status), "0\n") << r.err;
    const std::string text = log();
    EXPECT_TRUE(Contains(text, "   Session closed!\r\n")) << text;
    EXPECT_TRUE(Contains(text, "\r\nTotal access time: ")) << text;
    const std::string served = sim->stop();
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(Contains(served, "logger " + std::to_string(k) + ": 1 connections"));
}

// Ctrl-C, a stop by the system and a closed terminal each stop the run as Stop does, also when the signal
// comes again and again while the run stops and ends.
class CliStopSignal : public FleetRun, public ::testing::WithParamInterface<int> {};

TEST_P(CliStopSignal, StopsTheRunCleanlyWhenRepeated) {
    startFleet(2, R"({"loggers": [{"delay_ms": 1500}, {}]})");
    setting("RXTIMEOUT", "10");
    setting("MAXCONNECTIONS", "1");
    bool sent = false;
    const ProgramResult r = runCli({}, [&](pid_t pid) {
        // Once the first session holds its connection, so that one session is stopped and one never called.
        if (sent || !ConnectedTo(sim->port(1))) return;
        sent = true;
        // A burst, so that later ones come while the first one's stop is under way.
        for (int i = 0; i < 20; ++i) {
            kill(pid, GetParam());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    ASSERT_TRUE(sent);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // The summary, then the unfinished session and the location never called.
    EXPECT_TRUE(Contains(r.out, "\n2 locations to call: 0 OK, 0 failed, 1 stopped, 1 not called\n")) << r.out;
    const std::string last = ": not called: the run ended first\n";
    ASSERT_GE(r.out.size(), last.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << r.out;
    const std::string text = log();
    EXPECT_TRUE(Contains(text, "   Session closed!\r\n")) << text;
    EXPECT_TRUE(Contains(text, "\r\nTotal access time: ")) << text;
}

INSTANTIATE_TEST_SUITE_P(Signals, CliStopSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& tested) {
                             return std::string(tested.param == SIGINT    ? "Int"
                                                : tested.param == SIGTERM ? "Term"
                                                                          : "Hup");
                         });

// A TERM at each phase of a command, sent once the phase is reached (a file or line the program writes there,
// or the mail server's connection): the program ends at the next safe point with what is due written.
struct SignalPhase {
    const char* name;
    std::vector<std::string> args;
    bool stallingMail;     // STATUSMAILTO through a server that stalls after DATA, with time-outs past the bound
    const char* scenario;  // of the fleet of two; MAXCONNECTIONS is 1
    // Whether the phase is reached: given the program folder, the standard output, the server and the port
    // of the first logger.
    std::function<bool(const TempDir& home, const std::string& out, const StallingSmtp& server, int port)> reached;
    int exitCode;
    std::vector<std::string> inOut;  // parts of the standard output
    std::vector<std::string> inErr;  // parts of the standard error
    bool logClosed;                  // the session log ends with its closing lines
    const char* served;              // what the fleet says it served
};

class CliSignalPhase : public FleetRun, public ::testing::WithParamInterface<SignalPhase> {};

TEST_P(CliSignalPhase, EndsAtTheNextSafePointWithWhatIsDueWritten) {
    const SignalPhase& phase = GetParam();
    StallingSmtp server("data");
    startFleet(2, phase.scenario);
    setting("MAXCONNECTIONS", "1");
    setting("RXTIMEOUT", "10");
    if (phase.stallingMail) {
        setting("SMTPSERVER", server.server());
        setting("STATUSMAILTO", "office@example.org");
        setting("STATUSMAILFROM", "tellaris@example.org");
        environment["TELLARIS_MAIL_TIMEOUTS"] = "600,600,600";
    }
    // The start-up makes it again, just before its wait: the sign that the wait has begun.
    std::filesystem::remove(home.path() / "backup");
    bool sent = false;
    const ProgramResult r = runCli(phase.args, [&](pid_t pid) {
        if (sent || !phase.reached(home, ReadFile(output.path() / "stdout.txt"), server, sim->port(1))) return;
        sent = true;
        kill(pid, SIGTERM);
    });
    ASSERT_TRUE(sent) << r.out << r.err;
    EXPECT_EQ(r.exitCode, phase.exitCode) << r.out << r.err;
    for (const std::string& line : phase.inOut) EXPECT_TRUE(Contains(r.out, line)) << line << "\n" << r.out;
    for (const std::string& line : phase.inErr) EXPECT_TRUE(Contains(r.err, line)) << line << "\n" << r.err;
    const std::string text = log();
    EXPECT_EQ(Contains(text, "   Session closed!\r\n") && Contains(text, "\r\nTotal access time: "), phase.logClosed)
        << text;
    const std::string served = sim->stop();
    EXPECT_TRUE(Contains(served, phase.served)) << served;
}

// The start-up makes the backup folder just before its wait.
bool StartUpWaits(const TempDir& home, const std::string&, const StallingSmtp&, int) {
    return std::filesystem::is_directory(home.path() / "backup");
}

bool FirstCallHeld(const TempDir&, const std::string&, const StallingSmtp&, int port) { return ConnectedTo(port); }

bool MailUnderWay(const TempDir&, const std::string&, const StallingSmtp& server, int) {
    return server.connections() > 0;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, CliSignalPhase,
    ::testing::Values(
        // The start-up has read the settings and waits: the run opens and closes as one stopped at once.
        SignalPhase{"StartUpWait",
                    {"/A"},
                    false,
                    "",
                    StartUpWaits,
                    1,
                    {"2 locations to call: 0 OK, 0 failed, 2 not called\n"},
                    {},
                    true,
                    "served 0 connections"},
        // The status mail waits for a server that stalls: it ends as not sent, the run of nobody is kept.
        SignalPhase{"StatusMail",
                    {"--status", "--mail"},
                    true,
                    "",
                    MailUnderWay,
                    1,
                    {"2 of 2 locations with AUTOSTART 1 are late, with nothing from yesterday or later:\n"
                     "  location 1 (Simulated logger 1 [101])\n  location 2 (Simulated logger 2 [102])\n"},
                    {"E-mail: [42] Not sent"},
                    false,
                    "served 0 connections"},
        // The check calls one logger at a time: the one held answers, the other is never called.
        SignalPhase{"CheckReach",
                    {"--check", "--reach"},
                    false,
                    R"({"loggers": [{"delay_ms": 1500}, {}]})",
                    FirstCallHeld,
                    1,
                    {"at 127.0.0.1:", ": answers as 101; clock ", ": not called: the check was stopped first\n",
                     "\n1 of 2 loggers answer with their own code\n"},
                    {},
                    false,
                    "served 1 connections"}),
    [](const ::testing::TestParamInfo<SignalPhase>& tested) { return std::string(tested.param.name); });

// tellaris-cli with its standard output into a pipe of one page that this test reads: once the summary line
// is read the test stops reading, and the program is held in the writing of its JSON, far longer than a page,
// while a TERM comes. The run had ended: its JSON and metrics are all written and its status is its own.
TEST_F(FleetRun, AStopSignalWhileTheOutputsAreWrittenKeepsThemWhole) {
    startFleet(12);
    const std::string metrics = output.folder() + "night.prom";
    std::vector<std::string> argv = {TELLARIS_CLI, "--json", "--metrics", metrics};
    std::vector<std::string> env = {"TELLARIS_HOME=" + home.path().string(), "PATH=/usr/bin:/bin"};
    for (const auto& [name, value] : cliEnvironment()) env.push_back(name + "=" + value);
    std::vector<char*> argp, envp;
    for (auto& a : argv) argp.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argp.push_back(nullptr);
    envp.push_back(nullptr);
    const std::string errPath = output.folder() + "stderr.txt";
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ASSERT_GE(::fcntl(ends[0], F_SETPIPE_SZ, 4096), 4096);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || ::dup2(ends[1], STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(127);
        ::close_range(3, ~0U, 0);
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string out;
    bool sent = false;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        // Until the summary is in, and again after the TERM: read; between the two the pipe fills.
        pollfd readable{ends[0], POLLIN, 0};
        if (std::chrono::steady_clock::now() > bound || ::poll(&readable, 1, 1000) < 0) break;
        if (readable.revents == 0) continue;
        char buffer[512];
        // One small read at a time, so that nothing past the summary line's page is taken early.
        const ssize_t got = ::read(ends[0], buffer, Contains(out, "\n12 locations called: ") ? sizeof buffer : 1);
        if (got <= 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
        if (!sent && Contains(out, "\n12 locations called: 12 OK, 0 failed\n")) {
            sent = true;
            // The pipe is empty now; the JSON left to write is more than it holds.
            ASSERT_EQ(::kill(pid, SIGTERM), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(sent) << out << ReadFile(errPath);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal" << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(errPath);
    EXPECT_GT(out.size() - out.find("\n12 locations called: "), 8192u) << "the JSON is longer than the pipe";
    EXPECT_TRUE(out.ends_with("\"exit_status\":0}}\n")) << out.substr(out.size() > 300 ? out.size() - 300 : 0);
    EXPECT_TRUE(Contains(ReadFile(metrics), "tellaris_")) << "the metrics of the run";
}

// A status mail of a command whose output closes after its first line is still sent.
TEST_F(FleetRun, StatusMailIsSentWhenTheOutputCloses) {
    SmtpSink sink;
    startFleet(2);
    setting("SMTPSERVER", sink.server());
    setting("STATUSMAILTO", "office@example.org");
    setting("STATUSMAILFROM", "tellaris@example.org");
    const std::string status = output.folder() + "status.txt";
    const ProgramResult r =
        RunProgram("/bin/sh", {"-c", "{ \"$0\" --status --mail; echo $? > \"$1\"; } | head -1", TELLARIS_CLI, status},
                   {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 60);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(status), "1\n") << "two late locations" << r.err;
    ASSERT_EQ(sink.mails().size(), 1u) << r.err;
    EXPECT_EQ(sink.mails()[0].rcptTo, std::vector<std::string>{"office@example.org"});
}

}  // namespace
}  // namespace tellaris::test
