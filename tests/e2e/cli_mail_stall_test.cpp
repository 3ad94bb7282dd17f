// tellaris-cli against mail servers that stall (tests/data/stalling_smtp.py) beside sound simulated
// loggers: a stalled mail fails that mail only, within the mail time-outs the environment sets short,
// and a stop ends a run that waits for one within seconds.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "fakes/more/smtp_sink.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// The "E-mail: [" lines of the session log, from "E-mail:" to their line ends.
std::vector<std::string> MailErrorLines(const std::string& log) {
    std::vector<std::string> lines;
    for (auto at = log.find("E-mail: ["); at != std::string::npos; at = log.find("E-mail: [", at + 1))
        lines.push_back(log.substr(at, log.find("\r\n", at) - at));
    return lines;
}

class MailStall : public FleetRun {
protected:
    void mailTo(int location, const std::string& server, bool dataFiles) {
        setting("SMTPSERVER", server);
        const std::string n = std::to_string(location);
        const std::vector<std::pair<std::string, std::string>> keys = {{"ANALYSEMAIL", "1"},
                                                                       {"MFROM", "reports@example.org"},
                                                                       {"MTO1", "watch" + n + "@example.org"},
                                                                       {"MTYPE1", "1"},
                                                                       {"MSUBJECT", "Analysis " + n},
                                                                       {"SENDMAIL", dataFiles ? "1" : "0"},
                                                                       {"EFROM", "tellaris@example.org"},
                                                                       {"ETO", "client" + n + "@example.org"},
                                                                       {"ESUBJECT", "Counts " + n},
                                                                       {"DELETEFILE", "1"}};
        for (const auto& [key, value] : keys) bookValue(location, key, value);
    }
    // The DF files of a logger in the data folder.
    std::vector<std::string> dayFilesOf(int logger) {
        std::vector<std::string> names;
        for (const std::string& name : files("data"))
            if (name.starts_with("DF") && name.ends_with("." + std::to_string(100 + logger))) names.push_back(name);
        return names;
    }
};

class StalledMail : public MailStall, public ::testing::WithParamInterface<const char*> {};

// Two loggers that refuse every call fail and have their reports mailed in round 2 (where failures are
// reported), while two sound loggers with slow replies, called again after a dropped connection in round
// 1, are in the middle of their sessions; each mail stalls longer than RXTIMEOUT.
TEST_P(StalledMail, FailsThatMailOnlyAndTheSoundLoggersEndOkWithTheirFiles) {
    StallingSmtp server(GetParam());
    const std::string sound = R"({"delay_ms": 300, "close_after": "ReadClock", "close_after_times": 1})";
    startFleet(4, R"({"loggers": [{"refuse": true}, {"refuse": true}, )" + sound + ", " + sound + "]}");
    setting("REDIAL", "2");
    for (int k : {1, 2}) mailTo(k, server.server(), false);
    environment["TELLARIS_MAIL_TIMEOUTS"] = "3,3,4";

    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 4u) << r.out;
    EXPECT_EQ(table[0]["Total OK"], "-");
    EXPECT_EQ(table[1]["Total OK"], "-");
    for (int k : {3, 4}) {
        EXPECT_EQ(table[static_cast<std::size_t>(k - 1)]["Total OK"], "OK") << r.out;
        EXPECT_EQ(dayFilesOf(k).size(), 3u);
    }
    const std::string text = log();
    const auto errors = MailErrorLines(text);
    ASSERT_EQ(errors.size(), 2u) << text;
    EXPECT_EQ(errors[0].rfind("E-mail: [28] ", 0), 0u) << errors[0];
    const auto failure = [](const std::string& line) { return line.substr(0, line.find(": analysis report")); };
    EXPECT_EQ(failure(errors[1]), failure(errors[0])) << "the second mail fails at once, as the first did";
    for (int k : {1, 2}) {
        EXPECT_EQ(Count(text, ": analysis report of location Simulated logger " + std::to_string(k) + " to watch" +
                                  std::to_string(k) + "@example.org\r\n"),
                  1)
            << text;
    }
    EXPECT_EQ(server.connections(), 1) << "a server that timed out is not waited for again in the run";
    for (int k : {1, 2}) {
        const std::string n = std::to_string(k);
        EXPECT_EQ(Count(text, "-   Analyse file send to watch" + n + "@example.org for location Simulated logger " + n),
                  1)
            << text;
    }
    // The failures are taken before the run's last lines.
    EXPECT_LT(text.rfind("E-mail: ["), text.find("Session closed!")) << text;
    for (const std::string& error : errors) EXPECT_EQ(Count(r.err, error + "\n"), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledMail, ::testing::Values("greeting", "data", "end", "trickle"),
                         [](const ::testing::TestParamInfo<const char*>& tested) { return std::string(tested.param); });

// The data files of three sound loggers are mailed with /E to a server that stalls after DATA, with
// time-outs far past the test's bound: an interrupt ends the run within seconds, every mail not sent named.
TEST_F(MailStall, AnInterruptEndsARunThatWaitsForAStalledMailServer) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        StallingSmtp server("data");
        startFleet(3);
        for (int k = 1; k <= 3; ++k) mailTo(k, server.server(), true);
        environment["TELLARIS_MAIL_TIMEOUTS"] = "600,600,600";
        bool interrupted = false;
        const ProgramResult r = runCli({"/E"}, [&](pid_t pid) {
            if (interrupted || server.connections() == 0) return;
            interrupted = true;
            kill(pid, signal);
        });
        ASSERT_TRUE(interrupted);
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        const auto table = FinalTable(r.out);
        ASSERT_EQ(table.size(), 3u) << r.out;
        const std::string text = log();
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(table[static_cast<std::size_t>(k - 1)]["Total OK"], "OK");
            const std::string line =
                "E-mail: [42] Not sent, the run was stopped: data files of location Simulated logger " +
                std::to_string(k) + " to client" + std::to_string(k) + "@example.org";
            EXPECT_EQ(Count(text, line + "\r\n"), 1) << text;
            EXPECT_EQ(Count(r.err, line + "\n"), 1) << r.err;
            EXPECT_EQ(dayFilesOf(k).size(), 3u) << "not mailed, so kept";
        }
        EXPECT_EQ(Count(text, "Session closed!"), 1) << text;
        EXPECT_EQ(server.connections(), 1);
        sim->stop();
        std::filesystem::remove(home.path() / "Quillon.log");
    }
}

// An interrupt while a failed location's report waits for a server that never answers, and a sound
// logger is still in its session: the run ends within seconds, the report named as not sent.
TEST_F(MailStall, AnInterruptWhileAReportIsOnItsWayEndsTheRunAndNamesIt) {
    StallingSmtp server("greeting");
    startFleet(2, R"({"loggers": [{"refuse": true}, {"delay_ms": 1000, "close_after": "ReadClock"}]})");
    setting("REDIAL", "2");
    setting("RXTIMEOUT", "5");
    mailTo(1, server.server(), false);
    environment["TELLARIS_MAIL_TIMEOUTS"] = "600,600,600";
    bool interrupted = false;
    const ProgramResult r = runCli({}, [&](pid_t pid) {
        if (interrupted || server.connections() == 0) return;
        interrupted = true;
        kill(pid, SIGTERM);
    });
    ASSERT_TRUE(interrupted);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string text = log();
    const std::string line =
        "E-mail: [42] Not sent, the run was stopped: analysis report of location Simulated "
        "logger 1 to watch1@example.org";
    EXPECT_EQ(Count(text, line + "\r\n"), 1) << text;
    EXPECT_EQ(Count(r.err, line + "\n"), 1) << r.err;
    EXPECT_LT(text.find(line), text.find("Session closed!")) << text;
}

}  // namespace
}  // namespace tellaris::test
