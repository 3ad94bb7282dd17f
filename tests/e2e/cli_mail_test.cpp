// tellaris-cli /E against two simulated loggers, one of which refuses every call, and a real SMTP
// server that wants a login: the good location's data files are mailed and deleted, the failed
// location's analysis report is mailed, and the password shows nowhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "fakes/more/run_program.h"
#include "fakes/more/sim_process.h"
#include "fakes/more/smtp_sink.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesEndingIn(const fs::path& folder, const std::string& suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.ends_with(suffix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The mail keys of one location, added at the end of its section of the book.
std::string MailKeys(int k) {
    const std::string n = std::to_string(k);
    return "DEPNUMBER=DEP" + n + "\nSENDMAIL=1\nDELETEFILE=1\nEFROM=tellaris@example.org\nETO=client" + n +
           "@example.org\nECC=copy" + n + "@example.org\nESUBJECT=Counts " + n +
           "\nEDESCRIPTION=The counts of logger " + n + ".\nANALYSEMAIL=1\nMFROM=reports@example.org\nMTO1=watch" + n +
           "@example.org\nMTYPE1=1\nMSUBJECT=Analysis " + n + "\n";
}

// Simulated loggers of the fleet's today on home, a real SMTP server, and tellaris-cli run on the day
// after the fleet's today.
struct MailFleet {
    // simArgs: tellaris-sim's options beyond the fleet's day and home.
    MailFleet(const std::vector<std::string>& simArgs, const SmtpSinkOptions& server)
        : sim(simArguments(simArgs)), sink(server) {}
    std::vector<std::string> simArguments(const std::vector<std::string>& simArgs) const {
        std::vector<std::string> args = {"--date", IsoDay(FleetToday()), "--time",
                                         "12:00",  "--write-config",     home.path().string()};
        args.insert(args.end(), simArgs.begin(), simArgs.end());
        return args;
    }
    // Adds keys to Tellaris.ini.
    void settings(const std::string& keys) const { home.write("Tellaris.ini", home.read("Tellaris.ini") + keys); }
    std::map<std::string, std::string> environment() const {
        std::map<std::string, std::string> variables = OnTheFleetsNextDay();
        variables["TELLARIS_HOME"] = home.path().string();
        return variables;
    }
    ProgramResult runCli(const std::vector<std::string>& args, const std::map<std::string, std::string>& variables) {
        return RunProgram(TELLARIS_CLI, args, variables, output.path().string(), 120);
    }

    TempDir home;
    TempDir output;
    SimProcess sim;
    SmtpSink sink;
};

TEST(CliMail, MailsTheDataFilesOfGoodLocationsAndTheReportsOfFailedOnes) {
    TempDir scenario;
    scenario.write("scenario.json", R"({"loggers": [{}, {"refuse": true}]})");
    MailFleet f({"--loggers", "2", "--scenario", scenario.folder() + "scenario.json"},
                {.user = "COUNTER", .password = "PA55WORD"});
    ASSERT_TRUE(f.sim.ready()) << f.sim.failure();
    f.settings("SMTPSERVER=" + f.sink.server() +
               "\nSMTPUID=COUNTER\nSMTPPWD=PA55WORD\n"
               "RXTIMEOUT=2\n");  // short, so that the refused logger fails its two rounds soon
    std::string book = f.home.read("Orvelle.ini");
    const auto second = book.find("[LOCATION]", book.find("[LOCATION]") + 1);
    ASSERT_NE(second, std::string::npos);
    book = book.substr(0, second) + MailKeys(1) + book.substr(second) + MailKeys(2);
    f.home.write("Orvelle.ini", book);

    const ProgramResult r = f.runCli({"/E"}, f.environment());
    f.sim.stop();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;  // logger 2 was never reached, in either of the two rounds

    const std::string code1 = "." + std::to_string(f.sim.loggers().at(0).code);
    const auto mails = f.sink.mails();
    std::vector<ReceivedMail> dataMails, reportMails;
    for (const auto& m : mails) (m.files.empty() ? reportMails : dataMails).push_back(m);

    ASSERT_EQ(dataMails.size(), 1u);
    const ReceivedMail& data = dataMails[0];
    EXPECT_EQ(data.login, "COUNTER");
    EXPECT_EQ(data.rcptTo, (std::vector<std::string>{"client1@example.org", "copy1@example.org"}));
    EXPECT_EQ(data.subject, "Counts 1");
    ASSERT_FALSE(data.files.empty());
    for (const auto& [name, bytes] : data.files) {
        EXPECT_TRUE(name.ends_with(code1)) << name;
        EXPECT_FALSE(bytes.empty()) << name;
    }
    // Mailed, so gone from the data folder; the backup keeps them.
    EXPECT_TRUE(FilesEndingIn(f.home.path() / "data", code1).empty());
    EXPECT_FALSE(FilesEndingIn(f.home.path() / "backup", code1).empty());

    ASSERT_EQ(reportMails.size(), 1u) << f.home.read("Quillon.log");
    EXPECT_EQ(reportMails[0].rcptTo, std::vector<std::string>{"watch2@example.org"});
    EXPECT_EQ(reportMails[0].subject, "Analysis 2");
    EXPECT_NE(reportMails[0].body.find("Connect to location Simulated logger 2\r\n"), std::string::npos);

    const std::string log = f.home.read("Quillon.log");
    EXPECT_NE(log.find(std::to_string(data.files.size()) + " File send to client1@example.org from DEP1\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" File send to copy1@example.org from DEP1\r\n"), std::string::npos);
    EXPECT_EQ(log.find("client2@example.org"), std::string::npos);
    EXPECT_NE(log.find("-   Analyse file send to watch2@example.org for location Simulated logger 2\r\n"),
              std::string::npos);
    for (const std::string* text : {&log, &r.out, &r.err}) EXPECT_EQ(text->find("PA55WORD"), std::string::npos);
}

// The text of the first stamped "E-mail: [" line of the session log, from "E-mail:" to its line end.
std::string MailErrorLine(const std::string& log) {
    const auto at = log.find("E-mail: [");
    if (at == std::string::npos) return {};
    return log.substr(at, log.find("\r\n", at) - at);
}

// One good location whose data files are mailed with /E: a server that takes the mail, one that
// refuses its sender (550), and no server at all. Every location ends "OK"; a mail that failed
// still fails the night, with its error on standard error and in the session log.
TEST(CliMail, AMailThatFailedFailsTheExitStatus) {
    enum class Server { Accepts, Refuses, None };
    for (const Server server : {Server::Accepts, Server::Refuses, Server::None}) {
        SCOPED_TRACE(static_cast<int>(server));
        MailFleet f({"--loggers", "1", "--full-today"},
                    {.refuseSender = server == Server::Refuses ? "tellaris@example.org" : ""});
        ASSERT_TRUE(f.sim.ready()) << f.sim.failure();
        const std::string address =
            server == Server::None ? "127.0.0.1:" + std::to_string(UnusedLoopbackPort()) : f.sink.server();
        f.settings("SMTPSERVER=" + address + "\nRXTIMEOUT=2\n");
        f.home.write("Orvelle.ini", f.home.read("Orvelle.ini") + MailKeys(1));

        const ProgramResult r = f.runCli({"/E"}, f.environment());
        f.sim.stop();
        const auto table = FinalTable(r.out);
        ASSERT_EQ(table.size(), 1u) << r.out;
        EXPECT_EQ(table[0]["Total OK"], "OK");
        const std::string log = f.home.read("Quillon.log");
        const std::string error = MailErrorLine(log);
        if (server == Server::Accepts) {
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            EXPECT_EQ(error, "") << log;
            EXPECT_EQ(r.err.find("E-mail: ["), std::string::npos) << r.err;
            EXPECT_EQ(f.sink.mails().size(), 1u);
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        ASSERT_NE(error, "") << log;
        EXPECT_NE(r.err.find(error + "\n"), std::string::npos) << r.err;
        if (server == Server::Refuses) {
            EXPECT_NE(error.find("550"), std::string::npos) << error;
        }
        EXPECT_TRUE(f.sink.mails().empty());
        // Not sent, so kept for the next night.
        EXPECT_FALSE(FilesEndingIn(f.home.path() / "data", "." + std::to_string(f.sim.loggers().at(0).code)).empty());
    }
}

// The password from the service's credential smtp-password, as written (lower case kept), where SMTPPWD
// is empty: the server takes the login; with SMTPTLS require and a server without STARTTLS nothing is
// sent and the line says why. --check names the credential. The password shows nowhere.
TEST(CliMail, TheCredentialsPasswordLogsInAsWrittenAndRequiredTlsSendsNothingInTheClear) {
    const std::string password = "Mixed-Case pa55";
    struct Case {
        std::string tls;
        bool sent;
    };
    for (const Case& c : {Case{"try", true}, Case{"require", false}}) {
        SCOPED_TRACE(c.tls);
        TempDir credentials;
        credentials.write("smtp-password", password + "\n");
        MailFleet f({"--loggers", "1", "--full-today"}, {.user = "COUNTER", .password = password});
        ASSERT_TRUE(f.sim.ready()) << f.sim.failure();
        f.settings("SMTPSERVER=" + f.sink.server() + "\nSMTPUID=COUNTER\nSMTPPWD=\nSMTPTLS=" + c.tls + "\n");
        f.home.write("Orvelle.ini", f.home.read("Orvelle.ini") + MailKeys(1));
        std::map<std::string, std::string> environment = f.environment();
        environment["CREDENTIALS_DIRECTORY"] = credentials.path().string();

        const ProgramResult check = f.runCli({"--check"}, environment);
        EXPECT_NE(check.out.find("Mail password: from the credential smtp-password (" + credentials.folder() +
                                 "smtp-password)\n"),
                  std::string::npos)
            << check.out;
        EXPECT_EQ(check.out.find("SMTPTLS is not require") == std::string::npos, c.tls == "require") << check.out;

        const ProgramResult r = f.runCli({"/E"}, environment);
        f.sim.stop();
        const std::string log = f.home.read("Quillon.log");
        EXPECT_EQ(r.exitCode, c.sent ? 0 : 1) << r.out << r.err;
        const auto mails = f.sink.mails();
        ASSERT_EQ(mails.size(), c.sent ? 1u : 0u) << log;
        if (c.sent) {
            EXPECT_EQ(mails[0].login, "COUNTER");
        } else {
            const auto line = log.find(
                "E-mail: [64] TLS is required and the server offers no STARTTLS: nothing was "
                "sent at greeting, server reply ");
            ASSERT_NE(line, std::string::npos) << log;
            EXPECT_EQ(log.substr(log.find("\": ", line), log.find("\r\n", line) - log.find("\": ", line)),
                      "\": data files of location Simulated logger 1 to client1@example.org, copy1@example.org")
                << log;
        }
        for (const std::string* text : {&log, &r.out, &r.err, &check.out, &check.err})
            EXPECT_EQ(text->find(password), std::string::npos) << *text;
    }
}

}  // namespace
}  // namespace tellaris::test
