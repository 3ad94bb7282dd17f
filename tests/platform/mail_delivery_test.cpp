// The report mails end to end: the routines of the run with the real mailer and archiver, against a
// real SMTP server on 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "fakes/more/log_lines.h"
#include "fakes/more/smtp_sink.h"
#include "platform/curl/smtp_mailer.h"
#include "platform/zip/zip_archiver.h"
#include "report/analyse.h"
#include "report/data_file_mail.h"
#include "report/mail_error.h"
#include "zip_contents.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// The fixture gives each test its own temporary folder, context and log. Its queue sends in line,
// within the call that hands a mail over, so server and log can be looked at as soon as the
// routine returns. No mail server is set here: a test must set one, with useServer or in the
// settings, before it sends.
class MailDelivery : public ::testing::Test {
protected:
    MailDelivery() {
        Program& ctx = tc.ctx;
        // The context holds plain pointers to members of this fixture, so it may mail and archive
        // only while the fixture lives.
        ctx.platform.mails = &queue;
        ctx.platform.archiver = &archiver;
        ctx.settings.DATAPATH = data.folder();
        ctx.table.LocationCount = 1;
        Location& loc = ctx.table.location(1);
        loc.NAME = "Harbour";
        loc.LOCATIONCODE = "417";
        loc.DEPNUMBER = "D-9";
        loc.SENDMAIL = 1;
        loc.EFROM = "tellaris@example.org";
        loc.ETO = "client@example.org";
        loc.ECC = "copy@example.org";
        loc.ESUBJECT = "Counts Harbour";
        loc.EDESCRIPTION = "The counts of Harbour.";
        loc.ANALYSEMAIL = 1;
        loc.MFROM = "reports@example.org";
        loc.MTO1 = "one@example.org";
        // The second address is filled in but gets no report until a test sets MTYPE2 as well,
        // since only MTYPE1 is set here.
        loc.MTO2 = "two@example.org";
        loc.MSUBJECT = "Analysis Harbour";
        loc.MTYPE1 = "1";
        data.write("DF261217.417", "day 17\r\n");
        // The length is given because the first byte is zero: built from the literal alone, the
        // string would end there and be empty. The five bytes show that an attachment passes
        // unchanged, whatever its bytes.
        data.write("DF261218.417", std::string("\x00\x10\xff\r\n", 5));
        data.write("MA2612.417", "20261218;1;2\r\n");
        // The same day under another location's code. It must be neither mailed nor deleted with
        // the files of 417.
        data.write("DF261218.500", "another location");
    }

    Location& loc() { return tc.ctx.table.location(1); }
    void useServer(const SmtpSink& sink) { tc.ctx.settings.SMTPSERVER = sink.server(); }
    std::vector<std::string> log() { return LoggedTexts(tc.ctx); }
    // True only while all three files exist, so a false result says no more than that at least one
    // has gone.
    bool dataFilesStand() {
        return fs::exists(data.path() / "DF261217.417") && fs::exists(data.path() / "DF261218.417") &&
               fs::exists(data.path() / "MA2612.417");
    }
    // Runs one whole analysis: begin, one stamped line, then the finishing call that mails the
    // report. Nothing is returned; tests see the result at the server and in the log.
    void failedAttempt() {
        BeginAnalyse(tc.ctx, 1);
        WriteAnalyse(tc.ctx, "Harbour - 417 no reply", AnalyseKind::Stamped, 1, Counted::Yes);
        WriteAnalyse(tc.ctx, "", AnalyseKind::FinishAndMail, 1, Counted::No);
    }

    TestContext tc;
    TempDir data;
    SmtpMailer mailer;
    // Declared after the mailer it is built from, so that the mailer is constructed first and
    // destroyed last.
    InlineMailQueue queue{mailer};
    ZipArchiver archiver;
    // Must stay the same as what the constructor writes, byte for byte, as received attachments
    // and unpacked archives are compared with it.
    const std::map<std::string, std::string> dataFiles = {{"DF261217.417", "day 17\r\n"},
                                                          {"DF261218.417", std::string("\x00\x10\xff\r\n", 5)},
                                                          {"MA2612.417", "20261218;1;2\r\n"}};
};

TEST_F(MailDelivery, DataFilesAsThreeAttachmentsWithACopy) {
    SmtpSink sink;
    useServer(sink);
    SendMailToClient(tc.ctx, 1);

    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    // Both addresses are recipients of one mail, yet the log gets a line for each of them.
    EXPECT_EQ(mails[0].rcptTo, (std::vector<std::string>{"client@example.org", "copy@example.org"}));
    EXPECT_EQ(mails[0].subject, "Counts Harbour");
    EXPECT_EQ(mails[0].body, "The counts of Harbour.");
    // Compares names and bytes together, so a missing file, a changed byte or a file of location
    // 500 fails here.
    EXPECT_EQ(mails[0].files, dataFiles);
    EXPECT_EQ(log(), (std::vector<std::string>{"3 File send to client@example.org from D-9",
                                               "3 File send to copy@example.org from D-9"}));
    EXPECT_TRUE(dataFilesStand());
}

TEST_F(MailDelivery, ZipFormMailsAnArchiveOfExactlyTheLocationsFiles) {
    SmtpSink sink;
    useServer(sink);
    loc().CONVERTTOZIP = 1;
    loc().DELETEFILE = 1;
    SendMailToClient(tc.ctx, 1);

    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    ASSERT_EQ(mails[0].files.size(), 1u);
    ASSERT_TRUE(mails[0].files.count("1218417.zip"));
    // The attachment is put on disk because ZipContents reads an archive by its path.
    data.write("received.zip", mails[0].files.at("1218417.zip"));
    EXPECT_EQ(ZipContents(data.folder() + "received.zip"), dataFiles);
    EXPECT_EQ(log(), (std::vector<std::string>{"Files zipped to 1218417.zip", "File send to client@example.org",
                                               "File send to copy@example.org"}));
    // Goes before the folder is listed, or the test's own copy would count as a file left behind.
    fs::remove(data.path() / "received.zip");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"DF261218.500"});  // archive and mailed files gone
}

// The server refuses the copy address: the client has the files and its line, the copy's failure line
// names it with the server's reply, and the files stay for the copy's sake.
TEST_F(MailDelivery, ARefusedCopyAddressFailsOnlyForItself) {
    // Both forms run on one fixture. The second pass needs the three data files, so it also relies
    // on the first having kept them although DELETEFILE is set.
    for (const int zip : {0, 1}) {
        SCOPED_TRACE(zip);
        StallingSmtp server("none", "copy@example.org");
        tc.ctx.settings.SMTPSERVER = server.server();
        // Each pass starts with an empty log, or the lines of the first would spoil the counts of
        // the second.
        fs::remove(LogFilePath(tc.ctx));
        loc().CONVERTTOZIP = zip;
        loc().DELETEFILE = 1;
        SendMailToClient(tc.ctx, 1);
        EXPECT_EQ(server.delivered(), std::vector<std::string>{"client@example.org"});
        const std::string sent = zip ? "File send to client@example.org" : "3 File send to client@example.org from D-9";
        // The line names the refused address with the reply, then who did get the mail, and last
        // the full list of addresses it was meant for.
        const std::string refused =
            "E-mail: [55] Refused at recipient, copy@example.org server reply \"550 5.1.1 No "
            "such user\"; sent to client@example.org: data files of location Harbour to "
            "client@example.org, copy@example.org";
        const auto lines = log();
        // Lines are counted rather than the whole log compared, because the zip form can log its
        // archive too.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), refused), 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), sent), 1) << ::testing::PrintToString(lines);
        for (const std::string& line : lines) EXPECT_EQ(line.find("File send to copy@"), std::string::npos) << line;
        EXPECT_TRUE(dataFilesStand());
    }
}

// The refused mail goes first, while there are files to lose; the same files then serve the good
// mail. The server refuses one sender only, so changing EFROM is all that turns failure into
// success.
TEST_F(MailDelivery, DeletesAfterAGoodMailOnly) {
    SmtpSink sink({.refuseSender = "blocked@example.org"});
    useServer(sink);
    loc().DELETEFILE = 1;
    loc().EFROM = "blocked@example.org";
    SendMailToClient(tc.ctx, 1);
    EXPECT_TRUE(dataFilesStand());
    EXPECT_EQ(log(), std::vector<std::string>{"E-mail: [55] Refused at sender, server reply \"550 5.7.1 Sender "
                                              "refused\": data files of location Harbour to client@example.org, "
                                              "copy@example.org"});

    loc().EFROM = "tellaris@example.org";
    SendMailToClient(tc.ctx, 1);
    EXPECT_FALSE(fs::exists(data.path() / "DF261217.417"));
    // Files are looked up by name here, since dataFilesStand would be false with just one of them
    // gone.
    EXPECT_FALSE(fs::exists(data.path() / "MA2612.417"));
    EXPECT_TRUE(fs::exists(data.path() / "DF261218.500"));
    // One mail for two attempts: the refused one delivered nothing.
    EXPECT_EQ(sink.mails().size(), 1u);
}

TEST_F(MailDelivery, ServerDownIsLoggedAndNothingIsDeleted) {
    // Nothing listens on this port, so the connection itself fails and no mail dialogue begins.
    tc.ctx.settings.SMTPSERVER = "127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    loc().DELETEFILE = 1;
    for (const int zip : {0, 1}) {
        loc().CONVERTTOZIP = zip;
        fs::remove(LogFilePath(tc.ctx));
        SendMailToClient(tc.ctx, 1);
        const auto lines = log();
        ASSERT_FALSE(lines.empty());
        // A search from position 0 that must match at 0 is a test of the line's start; the rest of
        // the text is left open.
        EXPECT_EQ(lines.back().rfind("E-mail: [7] ", 0), 0u) << lines.back();
        for (const auto& l : lines) EXPECT_EQ(l.find("File send to"), std::string::npos) << l;
        EXPECT_TRUE(dataFilesStand());
        // An archive made for a mail that failed must not stay among the data files, where the
        // originals are still waiting.
        EXPECT_FALSE(fs::exists(data.path() / "1218417.zip"));
        EXPECT_FALSE(tc.ctx.report.MailSentOk);
    }
}

// The first attempt has a wrong password and must leave the files alone. With the right one, an
// analysis report and then the data files go out, so both kinds of mail are seen to log in.
TEST_F(MailDelivery, LogsInWithUserIdAndPasswordAndNeverShowsThePassword) {
    SmtpSink sink({.user = "counter", .password = "Pa55-w0rd"});
    useServer(sink);
    tc.ctx.settings.SMTPUID = "counter";
    tc.ctx.settings.SMTPPWD = "Wrong-Pa55";
    loc().DELETEFILE = 1;
    SendMailToClient(tc.ctx, 1);
    EXPECT_TRUE(dataFilesStand());

    tc.ctx.settings.SMTPPWD = "Pa55-w0rd";
    failedAttempt();
    SendMailToClient(tc.ctx, 1);

    const auto mails = sink.mails();
    // Two mails from three attempts: the one with the wrong password never arrived. The report is
    // the first, the data files the second.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].login, "counter");
    EXPECT_EQ(mails[1].login, "counter");
    EXPECT_FALSE(dataFilesStand());
    const std::string logText = ReadFile(LogFilePath(tc.ctx));
    // Shows that the log does hold the failure line; without it the search below could pass on a
    // log that says nothing.
    EXPECT_NE(logText.find("E-mail: ["), std::string::npos);
    // The text searched for is part of both the wrong and the right password, so one look covers a
    // leak of either.
    EXPECT_EQ(logText.find("Pa55"), std::string::npos) << logText;
    EXPECT_TRUE(tc.messages.shown.empty());
}

// With MTYPE1 alone the first attempt sends one report; with MTYPE2 too the second sends two,
// which makes three. Unlike the data files and their copy, each recipient gets a mail of its own.
TEST_F(MailDelivery, AnalysisReportToOneAndToTwoRecipients) {
    SmtpSink sink;
    useServer(sink);
    failedAttempt();
    loc().MTYPE2 = "2";
    failedAttempt();

    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0].rcptTo, std::vector<std::string>{"one@example.org"});
    EXPECT_EQ(mails[1].rcptTo, std::vector<std::string>{"one@example.org"});
    EXPECT_EQ(mails[2].rcptTo, std::vector<std::string>{"two@example.org"});
    for (const auto& m : mails) {
        EXPECT_EQ(m.mailFrom, "reports@example.org");
        EXPECT_EQ(m.subject, "Analysis Harbour");
        EXPECT_EQ(m.parts.size(), 1u);
        // The line break in front pins the stamped line to the start of a line, and after it must
        // come an empty line and a rule of exactly 80 dashes. The time is the one the test's clock
        // gives.
        EXPECT_NE(m.body.find("\r\n10:00:00:000 Harbour - 417 no reply\r\n\r\n" + std::string(80, '-') + "\r\n"),
                  std::string::npos)
            << m.body;
    }
    EXPECT_EQ(log(), (std::vector<std::string>{"-   Analyse file send to one@example.org for location Harbour",
                                               "-   Analyse file send to one@example.org for location Harbour",
                                               "-   Analyse file send to two@example.org for location Harbour"}));
}

}  // namespace
}  // namespace tellaris::test
