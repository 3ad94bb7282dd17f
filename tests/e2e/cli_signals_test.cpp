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
                   {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 120);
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
    bool stallingMail;  // STATUSMAILTO through a server that stalls after DATA, with time-outs past the bound
    // Whether the phase is reached: given the program folder, the standard output and the server.
    std::function<bool(const TempDir& home, const std::string& out, const StallingSmtp& server)> reached;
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
    startFleet(2);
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
        if (sent || !phase.reached(home, ReadFile(output.path() / "stdout.txt"), server)) return;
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
bool StartUpWaits(const TempDir& home, const std::string&, const StallingSmtp&) {
    return std::filesystem::is_directory(home.path() / "backup");
}

bool MailUnderWay(const TempDir&, const std::string&, const StallingSmtp& server) { return server.connections() > 0; }

INSTANTIATE_TEST_SUITE_P(
    Phases, CliSignalPhase,
    ::testing::Values(
        // The start-up has read the settings and waits: the run opens and closes as one stopped at once.
        SignalPhase{"StartUpWait",
                    {"/A"},
                    false,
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
                    MailUnderWay,
                    1,
                    {"2 of 2 locations with AUTOSTART 1 are late, with nothing from yesterday or later: location 1 "
                     "(Simulated logger 1 [101]), location 2 (Simulated logger 2 [102])\n"},
                    {"E-mail: [42] Not sent"},
                    false,
                    "served 0 connections"}),
    [](const ::testing::TestParamInfo<SignalPhase>& tested) { return std::string(tested.param.name); });

// A status mail of a command whose output closes after its first line is still sent.
TEST_F(FleetRun, StatusMailIsSentWhenTheOutputCloses) {
    SmtpSink sink;
    startFleet(2);
    setting("SMTPSERVER", sink.server());
    setting("STATUSMAILTO", "office@example.org");
    setting("STATUSMAILFROM", "tellaris@example.org");
    const std::string status = output.folder() + "status.txt";
    const ProgramResult r = RunProgram(
        "/bin/sh", {"-c", "{ \"$0\" --status --mail; echo $? > \"$1\"; } | head -1", TELLARIS_CLI, status},
        {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 60);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(status), "1\n") << "two late locations" << r.err;
    ASSERT_EQ(sink.mails().size(), 1u) << r.err;
    EXPECT_EQ(sink.mails()[0].rcptTo, std::vector<std::string>{"office@example.org"});
}

}  // namespace
}  // namespace tellaris::test
