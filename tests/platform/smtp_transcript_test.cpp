/*
 * Plays one SMTP session into a transcript, line by line, and checks what it derives: the stage
 * reached, the last reply, and who was accepted or refused. The order of the calls matters, since
 * a reply is taken as the answer to what was sent before it.
 */
#include "platform/curl/smtp_transcript.h"

#include <gtest/gtest.h>

#include <string>

namespace tellaris {
namespace {

// The dialogue as libcurl hands it over: replies in pieces, a refused recipient, a login whose lines
// spell command words, the goodbye.
TEST(SmtpTranscript, FollowsStagesRepliesAndRecipients) {
    SmtpTranscript t;
    EXPECT_EQ(t.stage(), SmtpStage::Connect);
    t.read("220 mail.exa");
    // Half a line is not an answer yet; its end comes with the next read.
    EXPECT_FALSE(t.answered());
    t.read("mple ESMTP\r\n");
    t.sent("EHLO host\r\n");
    t.read("250-mail.example\r\n250 AUTH LOGIN\r\n");
    EXPECT_EQ(t.stage(), SmtpStage::Greeting);
    // A "250-" line announces more to come, so the closing "250 " line is the one kept.
    EXPECT_EQ(t.lastReply(), "250 AUTH LOGIN");
    t.sent("AUTH LOGIN\r\n");
    t.read("334 VXNlcm5hbWU6\r\n");
    t.sent("QUIT\r\n");  // a user id whose encoding spells QUIT
    t.read("334 UGFzc3dvcmQ6\r\n");
    t.sent("DATA\r\n");
    t.read("235 Authenticated\r\n");
    EXPECT_EQ(t.stage(), SmtpStage::Login);
    EXPECT_FALSE(t.quitting());
    t.sent("MAIL FROM:<a@example.org>\r\n");
    t.read("250 OK\r\n");
    t.sent("RCPT TO:<b@example.org>\r\n");
    t.read("250 OK\r\n");
    t.sent("RCPT TO:<c@example.org>\r\n");
    t.read("550 5.1.1 No such user\r\n");
    EXPECT_EQ(t.accepted(), std::vector<std::string>{"b@example.org"});
    ASSERT_EQ(t.refused().size(), 1u);
    EXPECT_EQ(t.refused()[0].address, "c@example.org");
    EXPECT_EQ(t.refused()[0].reply, "550 5.1.1 No such user");
    t.sent("DATA\r\n");
    t.read("354 Go ahead\r\n");
    EXPECT_TRUE(t.textStarted());
    t.textSent();
    EXPECT_EQ(t.stage(), SmtpStage::End);
    EXPECT_FALSE(t.answered());
    t.read("250 Queued\r\n");
    EXPECT_TRUE(t.mailAccepted());
    t.sent("QUIT\r\n");
    EXPECT_TRUE(t.quitting());
    // The goodbye leaves the stage and last reply as the mail's end set them.
    EXPECT_EQ(t.stage(), SmtpStage::End);
    EXPECT_EQ(t.lastReply(), "250 Queued");
}

}  // namespace
}  // namespace tellaris
