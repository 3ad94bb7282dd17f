/*
 * Covers a wrapper that takes the place of the platform's mail component while it lives. It passes
 * each mail on, hands the result back to the caller and remembers a failure. One mail succeeds and
 * a second is refused, and the recording component behind the wrapper shows what arrived.
 */
#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "fakes/more/recording_mail.h"
#include "ui/console/mail_failure_watch.h"

namespace tellaris::test {
namespace {

TEST(MailFailureWatch, MailsGoOutUnchangedAndAFailureGoesToStandardErrorAndIsCounted) {
    TestContext t;
    RecordingMail mail;
    t.ctx.platform.mail = &mail;
    {
        MailFailureWatch watch(t.ctx);
        ASSERT_EQ(t.ctx.platform.mail, &watch);
        MailComponent& m = *t.ctx.platform.mail;
        m.server = "mail.example.org";
        m.sendto = "client@example.org";
        m.messagesubject = "Counts";
        m.addAttachment("/data/DF260310.101");
        // No value means success.
        EXPECT_EQ(m.send(), std::nullopt);
        EXPECT_FALSE(watch.anyFailed());
        ASSERT_EQ(mail.sent.size(), 1u);
        EXPECT_EQ(mail.sent[0].server, "mail.example.org");
        EXPECT_EQ(mail.sent[0].sendto, "client@example.org");
        EXPECT_EQ(mail.sent[0].messagesubject, "Counts");
        EXPECT_EQ(mail.sent[0].attachments, std::vector<std::string>{"/data/DF260310.101"});

        m.removeAttachment("/data/DF260310.101");
        mail.failure = std::make_pair(550, "Sender refused");
        const auto failure = m.send();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->number, 550);
        // The refused mail is recorded too, and its empty list shows that the removal was passed
        // on.
        EXPECT_TRUE(mail.sent[1].attachments.empty());
        EXPECT_TRUE(watch.anyFailed());
        EXPECT_EQ(t.messages.shown, std::vector<std::string>{"E-mail: [550] Sender refused"});
    }
    // The watch is gone here; without the old pointer put back, the platform would point at a dead
    // object.
    EXPECT_EQ(t.ctx.platform.mail, &mail);
}

}  // namespace
}  // namespace tellaris::test
