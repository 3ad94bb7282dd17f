/*
 * Runs SendMailToClient over a real folder of data files, with a recording mail component, a
 * recording archiver and a fake clock. The function picks a location's files by their extension,
 * mails them as attachments or as one zip, logs a line for each address and, if told to, deletes
 * the files afterwards. The fixture sets up a location that can be mailed as it stands, so a test
 * changes what it is about, makes the call, and compares the mails, log lines, shown messages and
 * files left behind.
 */
#include "report/data_file_mail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "fakes/more/log_lines.h"
#include "fakes/more/recording_mail.h"
#include "report/mail_error.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

class DataFileMail : public ::testing::Test {
protected:
    // The spaces around the settings are there to show which values are trimmed for the mail and
    // which are passed on as they are.
    DataFileMail() {
        Program& ctx = tc.ctx;
        mail.attach(ctx.platform);
        ctx.platform.archiver = &archiver;
        ctx.settings.DATAPATH = data.folder();
        ctx.settings.SMTPSERVER = " mail.example:2525 ";
        ctx.settings.SMTPUID = " user ";
        ctx.settings.SMTPPWD = " secret ";
        ctx.table.LocationCount = 2;
        Location& loc = ctx.table.location(1);
        loc.LOCATIONCODE = "417";
        loc.DEPNUMBER = "D-9";
        loc.SENDMAIL = 1;
        loc.EFROM = " tellaris@example.org ";
        loc.ETO = " client@example.org ";
        loc.ECC = " copy@example.org ";
        loc.ESUBJECT = " Counts ";
        loc.EDESCRIPTION = " Attached the counts. ";
        data.write("DF261216.417", "a");
        data.write("DF261217.417", "b");
        data.write("MA2612.417", "c");
        // Near misses that must stay out of the mail: another code, a code that merely begins with
        // 417, and a directory with the right extension.
        data.write("DF261217.418", "other location");
        data.write("DF261217.4170", "longer code");
        fs::create_directory(data.path() / "folder.417");
    }

    Location& loc() { return tc.ctx.table.location(1); }
    std::vector<std::string> log() { return LoggedTexts(tc.ctx); }
    std::string at(const std::string& name) { return data.folder() + name; }
    bool exists(const std::string& name) { return fs::exists(data.path() / name); }

    TestContext tc;
    TempDir data;
    RecordingMail mail;
    RecordingArchiver archiver;
    // The files that belong to code 417, in the order in which they are attached.
    const std::vector<std::string> dataFiles = {"DF261216.417", "DF261217.417", "MA2612.417"};
};

TEST_F(DataFileMail, DoesNothingWithoutSendMail) {
    loc().SENDMAIL = 0;
    SendMailToClient(tc.ctx, 1);
    EXPECT_TRUE(mail.sent.empty());
    // Not even a log file is made for a location that sends no mail.
    EXPECT_FALSE(fs::exists(LogFilePath(tc.ctx)));
}

TEST_F(DataFileMail, MissingSettingsAreLoggedAndNothingIsSent) {
    struct Case {
        std::string server, from, to, line;
    };
    const Case cases[] = {
        {"", "f", "t", "No SMTP server found on INI file"},
        {"s", "", "t", "No e-mail 'From' address found on INI file"},
        {"s", "f", "", "No e-mail 'To' address found on INI file"},
    };
    for (const Case& c : cases) {
        // A new context for each case, so that its log can be compared as exactly one line.
        TestContext fresh;
        mail.attach(fresh.ctx.platform);
        fresh.ctx.settings.DATAPATH = data.folder();
        fresh.ctx.settings.SMTPSERVER = c.server;
        // Starts from the fixture's location, so the server and the two addresses set here are
        // what decides the outcome.
        fresh.ctx.table.location(1) = loc();
        fresh.ctx.table.location(1).EFROM = c.from;
        fresh.ctx.table.location(1).ETO = c.to;
        SendMailToClient(fresh.ctx, 1);
        EXPECT_EQ(LoggedTexts(fresh.ctx), std::vector<std::string>{c.line}) << c.line;
    }
    EXPECT_TRUE(mail.sent.empty());
}

// The test for emptiness comes before the trimming: " " passes it and then reaches the mail as an
// empty text.
TEST_F(DataFileMail, SpacesCountAsContentInTheEmptinessTests) {
    tc.ctx.settings.SMTPSERVER = " ";
    loc().EFROM = " ";
    SendMailToClient(tc.ctx, 1);
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].server, "");
    EXPECT_EQ(mail.sent[0].mailfrom, "");
}

TEST_F(DataFileMail, AttachesEveryDataFileOfTheLocationInOneMail) {
    SendMailToClient(tc.ctx, 1);
    ASSERT_EQ(mail.sent.size(), 1u);
    const RecordingMail::Mail& m = mail.sent[0];
    EXPECT_EQ(m.attachments, (std::vector<std::string>{at("DF261216.417"), at("DF261217.417"), at("MA2612.417")}));
    EXPECT_EQ(m.server, "mail.example:2525");
    EXPECT_EQ(m.mailfrom, "tellaris@example.org");
    EXPECT_EQ(m.sendto, "client@example.org");
    EXPECT_EQ(m.cc, "copy@example.org");
    // Server and addresses arrive trimmed, but subject, text, user id and password keep their
    // spaces.
    EXPECT_EQ(m.messagesubject, " Counts ");
    EXPECT_EQ(m.messagetext, " Attached the counts. ");
    EXPECT_EQ(m.username, " user ");
    EXPECT_EQ(m.password, " secret ");
    // The log takes the addresses untrimmed, which gives the double spaces, and has one line for
    // each address.
    EXPECT_EQ(log(), (std::vector<std::string>{"3 File send to  client@example.org  from D-9",
                                               "3 File send to  copy@example.org  from D-9"}));
    // The mail component is kept in the context, so attachments left in it would go out with the
    // next location's mail.
    EXPECT_TRUE(tc.ctx.report.mail.attachments.empty());
    for (const auto& f : dataFiles) EXPECT_TRUE(exists(f)) << f;
    EXPECT_TRUE(archiver.calls.empty());
}

// The copy address is judged after trimming, unlike server, sender and recipient: spaces alone
// mean no copy and no log line for it.
TEST_F(DataFileMail, CopyAddressOfSpacesGivesNoCopy) {
    loc().ECC = "   ";
    SendMailToClient(tc.ctx, 1);
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].cc, "");
    EXPECT_EQ(log(), std::vector<std::string>{"3 File send to  client@example.org  from D-9"});
}

TEST_F(DataFileMail, NoDataFilesMeansNoMail) {
    loc().LOCATIONCODE = "999";
    SendMailToClient(tc.ctx, 1);
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_EQ(log(), std::vector<std::string>{"No files found to send email"});
}

TEST_F(DataFileMail, DeletesTheDataFilesOnlyAfterAMailWithoutFailure) {
    struct Case {
        bool attachmentForm;
        bool fails;
    };
    // Both forms, each with and without a failure, since each form has its own way to the
    // deletion.
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.attachmentForm ? "attachments" : "zip") + (c.fails ? ", failing" : ""));
        // Written again for each round, because a round that succeeds deletes them.
        for (const auto& f : dataFiles) data.write(f, "x");
        mail.sent.clear();
        loc().DELETEFILE = 1;
        loc().CONVERTTOZIP = c.attachmentForm ? 0 : 1;
        if (c.fails) {
            mail.failure = std::make_pair(7, "Couldn't connect to server");
        } else {
            mail.failure.reset();
        }
        // Removed so that the lines read below come from this round alone.
        fs::remove(LogFilePath(tc.ctx));

        SendMailToClient(tc.ctx, 1);

        ASSERT_EQ(mail.sent.size(), 1u);
        // The files must still be there exactly when the mail failed; otherwise the counts in them
        // would be lost unsent.
        for (const auto& f : dataFiles) EXPECT_EQ(exists(f), c.fails) << f;
        EXPECT_TRUE(exists("DF261217.418"));
        EXPECT_TRUE(exists("DF261217.4170"));
        EXPECT_EQ(tc.ctx.report.MailSentOk, !c.fails);
        const auto lines = log();
        bool sentLine = false;
        // Both forms log these words, the attachment form with the number of files in front, so
        // one search serves for both.
        for (const auto& l : lines) sentLine = sentLine || l.find("File send to ") != std::string::npos;
        EXPECT_EQ(sentLine, !c.fails);
        if (c.fails) {
            // Number and text come from the failure set above, and the line names both recipients,
            // trimmed.
            EXPECT_EQ(lines.back(),
                      "E-mail: [7] Couldn't connect to server: data files of location  to "
                      "client@example.org, copy@example.org");
        }
    }
}

TEST_F(DataFileMail, ZipFormMailsOneArchiveOfTheDataFilesAndRemovesIt) {
    loc().CONVERTTOZIP = 1;
    loc().DELETEFILE = 1;
    const double start = tc.clock.runSeconds();
    double archivedAt = 0;
    archiver.onCreate = [&] { archivedAt = tc.clock.runSeconds(); };
    std::string archiveSeen;
    // Reads the archive while the mail is being sent, as it is gone once the call returns. The
    // assertion inside leaves just this lambda, not the test.
    mail.onSend = [&](const RecordingMail::Mail& m) {
        ASSERT_EQ(m.attachments.size(), 1u);
        archiveSeen = ReadFile(m.attachments[0]);
    };

    SendMailToClient(tc.ctx, 1);

    // Month, day and location code make the name: 12, 18 and 417 give 1218417.zip.
    const std::string archive = at("1218417.zip");  // the fake clock stands on 18 December
    ASSERT_EQ(archiver.calls.size(), 1u);
    EXPECT_EQ(archiver.calls[0].first, archive);
    EXPECT_EQ(archiver.calls[0].second,
              (std::vector<std::string>{at("DF261216.417"), at("DF261217.417"), at("MA2612.417")}));
    EXPECT_GE(archivedAt - start, 2.0);  // the two-second wait went before the archiver
    EXPECT_GT(tc.events.count, 1);
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].attachments, std::vector<std::string>{archive});
    EXPECT_EQ(mail.sent[0].cc, "copy@example.org");
    EXPECT_FALSE(archiveSeen.empty());
    // The zip form words its lines differently: no number of files and no department.
    EXPECT_EQ(log(), (std::vector<std::string>{"Files zipped to 1218417.zip", "File send to  client@example.org ",
                                               "File send to  copy@example.org "}));
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_TRUE(tc.ctx.report.mail.attachments.empty());
    for (const auto& f : dataFiles) EXPECT_FALSE(exists(f)) << f;
}

TEST_F(DataFileMail, ArchiveThatNeverAppearsIsReportedAfterThirtySeconds) {
    loc().CONVERTTOZIP = 1;
    // The archiver is called but leaves no file, so the wait for the archive has to run out.
    archiver.writes = false;
    double archivedAt = 0;
    archiver.onCreate = [&] { archivedAt = tc.clock.runSeconds(); };
    // A copy of the location in the attachment form, mailed afterwards to show that the failed one
    // does not block the next.
    tc.ctx.table.location(2) = loc();
    tc.ctx.table.location(2).CONVERTTOZIP = 0;

    SendMailToClient(tc.ctx, 1);
    // Counted from the call of the archiver, by the fake clock, so the test need not last that
    // long.
    EXPECT_GE(tc.clock.runSeconds() - archivedAt, 30.0);
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_EQ(log(), std::vector<std::string>{"Zip file 1218417.zipnot found, no email send."});

    SendMailToClient(tc.ctx, 2);
    EXPECT_EQ(mail.sent.size(), 1u);
}

TEST_F(DataFileMail, LeftoverArchiveOfAnEarlierYearIsNeverMailed) {
    loc().CONVERTTOZIP = 1;
    // The name holds no year, so an archive from the same day of another year has the same one.
    // With an archiver that writes nothing, the wait would find this file and mail it, unless it
    // is removed first.
    data.write("1218417.zip", "last year's archive");
    archiver.writes = false;
    SendMailToClient(tc.ctx, 1);
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_FALSE(exists("1218417.zip"));
}

TEST_F(DataFileMail, ArchiveMonthComesFirst) {
    loc().CONVERTTOZIP = 1;
    // The fifth of March tells the order apart: month first gives 0305, day first would give 0503.
    tc.clock.setWall({2027, 3, 5, 9, 0, 0, 0, 6});
    SendMailToClient(tc.ctx, 1);
    ASSERT_EQ(archiver.calls.size(), 1u);
    EXPECT_EQ(archiver.calls[0].first, at("0305417.zip"));
}

TEST_F(DataFileMail, MissingDataFolderFollowsTheErrorRule) {
    tc.ctx.settings.DATAPATH = data.folder() + "missing/";
    for (const int zip : {0, 1}) {
        loc().CONVERTTOZIP = zip;
        // Emptied for each form, so the count below is that of one call.
        tc.messages.shown.clear();
        SendMailToClient(tc.ctx, 1);
        EXPECT_EQ(tc.messages.shown.size(), 1u);
        EXPECT_NE(tc.messages.shown.at(0).find("missing"), std::string::npos);
    }
    // With SwitchA set the same error is not shown. The loop has left the zip form switched on, so
    // that is the form tried here.
    tc.ctx.settings.SwitchA = true;
    tc.messages.shown.clear();
    SendMailToClient(tc.ctx, 1);
    EXPECT_TRUE(tc.messages.shown.empty());
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_FALSE(fs::exists(LogFilePath(tc.ctx)));
}

// A data folder that is there but cannot be listed holds no known files: the mail fails by the error
// rule, in both forms, and is never logged as a location without files.
TEST_F(DataFileMail, ADataFolderThatCannotBeListedFollowsTheErrorRule) {
    // Makes the fake file system refuse to list this folder, with the text that the message must
    // repeat.
    tc.files.failing["list " + data.folder()] = "Permission denied";
    for (const int zip : {0, 1}) {
        SCOPED_TRACE(zip);
        loc().CONVERTTOZIP = zip;
        tc.messages.shown.clear();
        SendMailToClient(tc.ctx, 1);
        EXPECT_EQ(tc.messages.shown, std::vector<std::string>{data.folder() + ": cannot be listed: Permission denied"});
    }
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_TRUE(archiver.calls.empty());
}

// A data file that cannot be deleted after the mail: a directory put in its place while mailing.
void BlockDeletion(const TempDir& data, const std::string& name) {
    // The file gives way to a directory of the same name with a file inside it, which a plain
    // remove refuses to delete.
    fs::remove(data.path() / name);
    WriteFile(data.path() / name / "inside", "x");
}

TEST_F(DataFileMail, FailedDeletionInTheAttachmentFormFollowsTheErrorRule) {
    loc().DELETEFILE = 1;
    // Runs during the send: the files have been chosen by then, and their deletion is still to
    // come.
    mail.onSend = [&](const RecordingMail::Mail&) { BlockDeletion(data, "DF261217.417"); };
    SendMailToClient(tc.ctx, 1);
    // Here the failure ends in one shown message and does not leave the call as an exception.
    EXPECT_EQ(tc.messages.shown.size(), 1u);
    EXPECT_TRUE(tc.ctx.report.mail.attachments.empty());
}

TEST_F(DataFileMail, FailedDeletionInTheZipFormReachesTheRunAndLeavesNoArchive) {
    loc().CONVERTTOZIP = 1;
    loc().DELETEFILE = 1;
    mail.onSend = [&](const RecordingMail::Mail&) { BlockDeletion(data, "DF261217.417"); };
    // Unlike the attachment form, the zip form lets the exception out to its caller, so a caller
    // has to be ready for it.
    EXPECT_THROW(SendMailToClient(tc.ctx, 1), std::runtime_error);
    // The archive and the list of attachments must be cleared before the exception leaves, or they
    // would outlast the failed call.
    EXPECT_FALSE(exists("1218417.zip"));
    EXPECT_TRUE(tc.ctx.report.mail.attachments.empty());
}

// A platform given no mail queue or archiver holds the null ones: the mail fails by the error rule
// naming what is missing, and no data file is deleted.
TEST_F(DataFileMail, AMissingMailComponentOrArchiverFollowsTheErrorRule) {
    // Switched on so that a deletion after a failed mail would show in the check at the end.
    loc().DELETEFILE = 1;
    tc.ctx.platform.mails = &Nulls().mails;
    SendMailToClient(tc.ctx, 1);
    // Puts the recording mail back, so the second call can fail only for want of an archiver.
    mail.attach(tc.ctx.platform);
    tc.ctx.platform.archiver = &Nulls().archiver;
    loc().CONVERTTOZIP = 1;
    SendMailToClient(tc.ctx, 1);
    // One message for each of the two calls, in their order.
    EXPECT_EQ(tc.messages.shown, (std::vector<std::string>{"No mail component", "No archiver"}));
    EXPECT_TRUE(tc.ctx.report.mail.attachments.empty());
    for (const std::string& name : dataFiles) EXPECT_TRUE(exists(name)) << name;
}

}  // namespace
}  // namespace tellaris::test
