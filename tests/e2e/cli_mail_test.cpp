// tellaris-cli /E against two simulated loggers, one of which refuses every call, and a real SMTP
// server that wants a login: the good location's data files are mailed and deleted, the failed
// location's analysis report is mailed, and the password shows nowhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fakes/more/run_program.h"
#include "fleet_fixture.h"
#include "fakes/fake_platform.h"
#include "fakes/more/sim_process.h"
#include "fakes/more/smtp_sink.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// The run of the programs on home, on the day after the fleet's today.
std::map<std::string, std::string> HomeOnTheFleetsNextDay(const TempDir& home) {
    std::map<std::string, std::string> variables = OnTheFleetsNextDay();
    variables["TELLARIS_HOME"] = home.path().string();
    return variables;
}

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

TEST(CliMail, MailsTheDataFilesOfGoodLocationsAndTheReportsOfFailedOnes) {
    TempDir home;
    TempDir output;
    home.write("scenario.json", R"({"loggers": [{}, {"refuse": true}]})");
    SimProcess sim({"--loggers", "2", "--date", IsoDate(FleetToday()), "--time", "12:00", "--write-config",
                    home.path().string(), "--scenario", home.folder() + "scenario.json"});
    ASSERT_TRUE(sim.ready()) << sim.failure();
    SmtpSink sink({.user = "COUNTER", .password = "PA55WORD"});

    home.write("Tellaris.ini", home.read("Tellaris.ini") + "SMTPSERVER=" + sink.server() +
                                   "\nSMTPUID=COUNTER\nSMTPPWD=PA55WORD\n"
                                   "RXTIMEOUT=2\n");  // short, so that the refused logger fails its two rounds soon
    std::string book = home.read("Orvelle.ini");
    const auto second = book.find("[LOCATION]", book.find("[LOCATION]") + 1);
    ASSERT_NE(second, std::string::npos);
    book = book.substr(0, second) + MailKeys(1) + book.substr(second) + MailKeys(2);
    home.write("Orvelle.ini", book);

    const ProgramResult r = RunProgram(TELLARIS_CLI, {"/E"}, HomeOnTheFleetsNextDay(home), output.path().string(), 120);
    sim.stop();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;  // logger 2 was never reached, in either of the two rounds

    const std::string code1 = "." + std::to_string(sim.loggers().at(0).code);
    const auto mails = sink.mails();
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
    EXPECT_TRUE(FilesEndingIn(home.path() / "data", code1).empty());
    EXPECT_FALSE(FilesEndingIn(home.path() / "backup", code1).empty());

    ASSERT_EQ(reportMails.size(), 1u) << home.read("Quillon.log");
    EXPECT_EQ(reportMails[0].rcptTo, std::vector<std::string>{"watch2@example.org"});
    EXPECT_EQ(reportMails[0].subject, "Analysis 2");
    EXPECT_NE(reportMails[0].body.find("Connect to location Simulated logger 2\r\n"), std::string::npos);

    const std::string log = home.read("Quillon.log");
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
        TempDir home;
        TempDir output;
        SimProcess sim({"--loggers", "1", "--write-config", home.path().string(), "--date", IsoDate(FleetToday()),
                        "--time", "12:00", "--full-today"});
        ASSERT_TRUE(sim.ready()) << sim.failure();
        SmtpSink sink({.refuseSender = server == Server::Refuses ? "tellaris@example.org" : ""});
        const std::string address =
            server == Server::None ? "127.0.0.1:" + std::to_string(UnusedLoopbackPort()) : sink.server();
        home.write("Tellaris.ini", home.read("Tellaris.ini") + "SMTPSERVER=" + address + "\nRXTIMEOUT=2\n");
        home.write("Orvelle.ini", home.read("Orvelle.ini") + MailKeys(1));

        const ProgramResult r =
            RunProgram(TELLARIS_CLI, {"/E"}, HomeOnTheFleetsNextDay(home), output.path().string(), 120);
        sim.stop();
        const auto table = FinalTable(r.out);
        ASSERT_EQ(table.size(), 1u) << r.out;
        EXPECT_EQ(table[0]["Total OK"], "OK");
        const std::string log = home.read("Quillon.log");
        const std::string error = MailErrorLine(log);
        if (server == Server::Accepts) {
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            EXPECT_EQ(error, "") << log;
            EXPECT_EQ(r.err.find("E-mail: ["), std::string::npos) << r.err;
            EXPECT_EQ(sink.mails().size(), 1u);
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        ASSERT_NE(error, "") << log;
        EXPECT_NE(r.err.find(error + "\n"), std::string::npos) << r.err;
        if (server == Server::Refuses) {
            EXPECT_NE(error.find("550"), std::string::npos) << error;
        }
        EXPECT_TRUE(sink.mails().empty());
        // Not sent, so kept for the next night.
        EXPECT_FALSE(FilesEndingIn(home.path() / "data", "." + std::to_string(sim.loggers().at(0).code)).empty());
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
        TempDir home;
        TempDir output;
        TempDir credentials;
        credentials.write("smtp-password", password + "\n");
        SimProcess sim({"--loggers", "1", "--date", IsoDate(FleetToday()), "--time", "12:00", "--full-today",
                        "--write-config", home.path().string()});
        ASSERT_TRUE(sim.ready()) << sim.failure();
        SmtpSink sink({.user = "COUNTER", .password = password});
        home.write("Tellaris.ini", home.read("Tellaris.ini") + "SMTPSERVER=" + sink.server() +
                                       "\nSMTPUID=COUNTER\nSMTPPWD=\nSMTPTLS=" + c.tls + "\n");
        home.write("Orvelle.ini", home.read("Orvelle.ini") + MailKeys(1));
        std::map<std::string, std::string> environment = HomeOnTheFleetsNextDay(home);
        environment["CREDENTIALS_DIRECTORY"] = credentials.path().string();

        const ProgramResult check = RunProgram(TELLARIS_CLI, {"--check"}, environment, output.path().string());
        EXPECT_NE(check.out.find("Mail password: from the credential smtp-password (" + credentials.folder() +
                                 "smtp-password)\n"),
                  std::string::npos)
            << check.out;
        EXPECT_EQ(check.out.find("SMTPTLS is not require") == std::string::npos, c.tls == "require") << check.out;

        const ProgramResult r = RunProgram(TELLARIS_CLI, {"/E"}, environment, output.path().string(), 120);
        sim.stop();
        const std::string log = home.read("Quillon.log");
        EXPECT_EQ(r.exitCode, c.sent ? 0 : 1) << r.out << r.err;
        const auto mails = sink.mails();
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
