/*
 * Sends mails through SmtpMailer to SMTP servers that the tests start themselves, and checks both
 * ends: what the server received and what send gave back. A test makes a server and a Mailer,
 * points mail.server at the server, changes some fields, sends and compares. A send that succeeds
 * leaves no trace in failures, so an empty vector stands for success. Tests with SmtpSink look
 * mostly at the mail that arrived; those with StallingSmtp look at how a mail ends when the server
 * is slow, silent or refusing. The last test calls the address and text helpers directly, without
 * a server.
 */
#include "platform/curl/smtp_mailer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "fakes/more/smtp_sink.h"
#include "platform/curl/mail_message.h"

namespace tellaris::test {
namespace {

// A mailer that keeps every failure its sends return.
struct Mailer {
    // Fills in a complete mail except for its server, which a test sets before it sends.
    explicit Mailer(MailTimeOuts timeOuts = {}, const std::string& caFile = {}) : sender(timeOuts, caFile) {
        mail.mailfrom = "tellaris@example.org";
        mail.sendto = "client@example.org";
        mail.messagesubject = "Counts of today";
        // SMTP ends a mail with a lone dot, so a sender doubles a dot at the start of a line and
        // the receiver takes one away. Without the doubling the second line would arrive short of
        // its dot.
        mail.messagetext = "Line one\r\n.line that starts with a dot\r\nLast line\r\n";
    }
    // The message is built anew from the fields on each call, so a test can change a field between
    // two sends of the same Mailer.
    void send() {
        if (auto failure = sender.send(mail.message(), stop)) failures.push_back(*failure);
    }
    MailComponent mail;
    SmtpMailer sender;
    // Atomic because the stop test sets it from its own thread while send runs on another.
    std::atomic<bool> stop{false};
    // Holds one entry per failed send, in the order of the sends; the index of a failure is
    // therefore not the index of its send.
    std::vector<MailFailure> failures;
};

// Gives 517 bytes: the 256 byte values, the five bytes that end a mail in SMTP, and the 256 values
// again. An attachment sent as it stands would be cut off in the middle.
std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + "\r\n.\r\n" + bytes;
}

TEST(SmtpMailer, DeliversTextAndAttachmentsToRecipientAndCopy) {
    SmtpSink sink;
    TempDir files;
    files.write("DF261218.417", AllBytes());
    files.write("MA2612.417", "20261218;12;34\r\n");
    Mailer m;
    m.mail.server = sink.server();
    m.mail.cc = "copy@example.org";
    m.mail.addAttachment(files.folder() + "DF261218.417");
    m.mail.addAttachment(files.folder() + "MA2612.417");

    m.send();

    // The text after << is evaluated only when the assertion fails, so failures[0] is not touched
    // while the vector is empty.
    ASSERT_TRUE(m.failures.empty()) << m.failures[0].text;
    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail& r = mails[0];
    EXPECT_EQ(r.mailFrom, "tellaris@example.org");
    // The copy address has to be a recipient of the envelope as well as a Cc header; the header
    // alone would not bring it the mail.
    EXPECT_EQ(r.rcptTo, (std::vector<std::string>{"client@example.org", "copy@example.org"}));
    EXPECT_EQ(r.login, "");
    EXPECT_EQ(r.header("From"), "tellaris@example.org");
    EXPECT_EQ(r.header("To"), "client@example.org");
    EXPECT_EQ(r.header("Cc"), "copy@example.org");
    EXPECT_EQ(r.subject, "Counts of today");
    // Date and Message-ID change from mail to mail, so the checks ask only that the date is there
    // and that the id holds the domain.
    EXPECT_FALSE(r.header("Date").empty());
    EXPECT_NE(r.header("Message-ID").find("@example.org>"), std::string::npos);
    // The text comes first and has no file name. The attachments follow in the order they were
    // added, named without their folder.
    EXPECT_EQ(r.parts, (std::vector<std::pair<std::string, std::string>>{{"text/plain", ""},
                                                                         {"application/octet-stream", "DF261218.417"},
                                                                         {"application/octet-stream", "MA2612.417"}}));
    EXPECT_EQ(r.body, "Line one\r\n.line that starts with a dot\r\nLast line\r\n");
    EXPECT_EQ(r.files.at("DF261218.417"), AllBytes());
    EXPECT_EQ(r.files.at("MA2612.417"), "20261218;12;34\r\n");
}

TEST(SmtpMailer, SecondSendWithAnotherRecipientSendsTheSameMailAgain) {
    SmtpSink sink;
    Mailer m;
    m.mail.server = sink.server();
    m.send();
    m.mail.sendto = "second@example.org";
    m.send();
    ASSERT_TRUE(m.failures.empty());
    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 2u);
    // Exactly one recipient: the address of the first send must not linger in the mailer or in the
    // mail.
    EXPECT_EQ(mails[1].rcptTo, std::vector<std::string>{"second@example.org"});
    EXPECT_EQ(mails[0].body, mails[1].body);
    EXPECT_EQ(mails[0].subject, mails[1].subject);
    EXPECT_EQ(mails[1].header("Cc"), "");
}

TEST(SmtpMailer, TextOutsideAsciiArrivesIntact) {
    struct Case {
        std::string subject, text, subjectSeen, textSeen;
    };
    // The literals are split before the "e" because a hex escape takes in each hex digit that
    // follows: "\x9fe" would be read as one escape. In the second case the subject's byte E4
    // arrives as the UTF-8 pair C3 A4, while the text keeps its bytes and only its bare LF becomes
    // CR LF. The third has a subject and a text line too long for a plain mail line, and both must
    // arrive in one piece.
    const Case cases[] = {
        {"Z\xc3\xa4hlung \xe2\x82\xac",
         "Gr\xc3\xbc\xc3\x9f"
         "e\r\n",
         "Z\xc3\xa4hlung \xe2\x82\xac",
         "Gr\xc3\xbc\xc3\x9f"
         "e\r\n"},  // UTF-8
        {"Z\xe4hlung",
         "Gr\xfc\xdf"
         "e\n",
         "Z\xc3\xa4hlung",
         "Gr\xfc\xdf"
         "e\r\n"},  // Latin-1, a bare LF
        {std::string(120, 's'), std::string(1200, 'x'), std::string(120, 's'), std::string(1200, 'x')},
    };
    SmtpSink sink;
    Mailer m;
    m.mail.server = sink.server();
    // One mailer sends all the cases in turn, and the received mails are matched to them by index.
    for (const Case& c : cases) {
        m.mail.messagesubject = c.subject;
        m.mail.messagetext = c.text;
        m.send();
    }
    ASSERT_TRUE(m.failures.empty()) << m.failures[0].text;
    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), std::size(cases));
    for (std::size_t i = 0; i < mails.size(); ++i) {
        EXPECT_EQ(mails[i].subject, cases[i].subjectSeen) << i;
        EXPECT_EQ(mails[i].body, cases[i].textSeen) << i;
    }
}

TEST(SmtpMailer, AuthenticatesOnlyWithAUserId) {
    SmtpSink sink({.user = "counter", .password = "pa55-w0rd"});
    Mailer m;
    m.mail.server = sink.server();

    m.send();  // no user id: no AUTH, and this server wants one
    ASSERT_EQ(m.failures.size(), 1u);

    m.mail.username = "counter";
    m.mail.password = "wrong-pa55";
    m.send();
    ASSERT_EQ(m.failures.size(), 2u);
    // The failure's text is meant to be shown, so the password that was tried must not appear in
    // it.
    EXPECT_EQ(m.failures[1].text.find("wrong-pa55"), std::string::npos) << m.failures[1].text;

    m.mail.password = "pa55-w0rd";
    m.send();
    // Still two: the third send added no failure, which shows that the two before it did not spoil
    // the mailer.
    EXPECT_EQ(m.failures.size(), 2u);
    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].login, "counter");
}

TEST(SmtpMailer, EveryFailureIsReturnedBySend) {
    SmtpSink refusing({.refuseSender = "blocked@example.org"});
    TempDir files;
    struct Case {
        std::string what;
        std::string server;
        // A plain function pointer, so the lambdas cannot capture anything; the folder is handed
        // to them as an argument.
        void (*change)(MailComponent&, const std::string& folder);
    };
    // Four cases use a server that is up, so their failure comes from the mail itself. The port
    // 99999 lies above 65535, the highest there is. The CR LF in the last subject would end the
    // header line and start a Bcc header, so the mail has to fail instead of going out.
    const Case cases[] = {
        {"server down", "127.0.0.1:" + std::to_string(UnusedLoopbackPort()), [](MailComponent&, const std::string&) {}},
        {"sender refused", refusing.server(),
         [](MailComponent& m, const std::string&) { m.mailfrom = "blocked@example.org"; }},
        {"attachment missing", refusing.server(),
         [](MailComponent& m, const std::string& folder) { m.addAttachment(folder + "gone.417"); }},
        {"no recipient", refusing.server(), [](MailComponent& m, const std::string&) { m.sendto = ""; }},
        {"server text with a path", "evil.example/x", [](MailComponent&, const std::string&) {}},
        {"bad port", "127.0.0.1:99999", [](MailComponent&, const std::string&) {}},
        {"line break in the subject", refusing.server(),
         [](MailComponent& m, const std::string&) { m.messagesubject = "a\r\nBcc: x@example.org"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mailer m;
        m.mail.server = c.server;
        c.change(m.mail, files.folder());
        m.send();
        ASSERT_EQ(m.failures.size(), 1u);
        // A mail that is wrong in itself must carry a number and a text too, just like one whose
        // server is down.
        EXPECT_NE(m.failures[0].number, 0);
        EXPECT_FALSE(m.failures[0].text.empty());
    }
    // Checked after the loop: none of the four mails aimed at this server may have been taken.
    EXPECT_TRUE(refusing.mails().empty());
}

// Where a server can stall, and the stage the failure names: before its greeting, after MAIL FROM,
// after RCPT TO, after DATA, after the mail's final ".", and by answering EHLO with "250-" lines without end.
struct Stall {
    const char* where;
    // Searched for inside the failure's text, not compared with the whole of it.
    const char* stage;
};
// The endless EHLO answer counts as the greeting stage, like a missing greeting. Its lines keep
// coming, so a limit that started again with each line would not end that mail.
const Stall Stalls[] = {{"greeting", "at greeting"}, {"sender", "at sender"}, {"recipient", "at recipient"},
                        {"data", "at text"},         {"end", "at end"},       {"trickle", "at greeting"}};

TEST(SmtpMailer, AServerThatStallsFailsTheMailAsATimeOutNamingTheStage) {
    for (const Stall& stall : Stalls) {
        SCOPED_TRACE(stall.where);
        StallingSmtp server(stall.where);
        // Limits of a few seconds keep the six stalls short; each server here would otherwise hold
        // its mail up.
        Mailer m({.connectSeconds = 2, .replySeconds = 1, .wholeSeconds = 3});
        m.mail.server = server.server();
        m.send();
        ASSERT_EQ(m.failures.size(), 1u);
        EXPECT_EQ(m.failures[0].kind, MailFailure::Kind::TimedOut);
        EXPECT_EQ(m.failures[0].number, 28) << m.failures[0].text;
        EXPECT_NE(m.failures[0].text.find(stall.stage), std::string::npos) << m.failures[0].text;
        // One connection: a mail that timed out is not tried again by the mailer itself.
        EXPECT_EQ(server.connections(), 1);
        EXPECT_TRUE(server.delivered().empty());
    }
}

// Time-outs far beyond the test's bound: only ending the goodbye without its answer lets these mails
// return, each handed over.
TEST(SmtpMailer, AServerThatStallsOnlyAtGoodbyeHasTheMailAndIsNotWaitedFor) {
    StallingSmtp server("quit");
    Mailer m({.connectSeconds = 600, .replySeconds = 600, .wholeSeconds = 600});
    m.mail.server = server.server();
    m.send();
    // Follows a goodbye that was cut short, and must be delivered by the same mailer all the same.
    m.send();
    EXPECT_TRUE(m.failures.empty()) << m.failures[0].text;
    EXPECT_EQ(server.delivered(), (std::vector<std::string>{"client@example.org", "client@example.org"}));
}

// A server that takes a large text slowly but steadily, for longer than a reply may take: the text's
// stall is timed from its last move, not from its start.
TEST(SmtpMailer, ALargeTextTakenSlowlyButSteadilyIsHandedOver) {
    StallingSmtp server("slow");
    TempDir files;
    files.write("DF261218.417", std::string(3 * 1024 * 1024, 'x'));
    // The reply limit of 2 seconds is the one under test. The 120 seconds for the whole mail leave
    // the slow transfer room, so that limit does not fail the mail instead.
    Mailer m({.connectSeconds = 10, .replySeconds = 2, .wholeSeconds = 120});
    m.mail.server = server.server();
    m.mail.addAttachment(files.folder() + "DF261218.417");
    m.send();
    EXPECT_TRUE(m.failures.empty()) << m.failures[0].text;
    EXPECT_EQ(server.delivered(), std::vector<std::string>{"client@example.org"});
}

// A server that closes the connection, or refuses the mail after its text: the failure says where, and
// what the server said there.
TEST(SmtpMailer, AFailureNamesItsStageAndTheServersReply) {
    const std::pair<const char*, const char*> cases[] = {
        {"close", "The server closed the connection at sender"},
        {"reject", "Refused at end, server reply \"554 5.6.0 Message rejected\""},
    };
    for (const auto& [where, text] : cases) {
        SCOPED_TRACE(where);
        StallingSmtp server(where);
        Mailer m;
        m.mail.server = server.server();
        m.send();
        ASSERT_EQ(m.failures.size(), 1u);
        // Compared whole, unlike the stage checks above, so the wording of both texts is fixed
        // here.
        EXPECT_EQ(m.failures[0].text, text);
        // A connection closed by the server counts as Refused too, not as a time-out.
        EXPECT_EQ(m.failures[0].kind, MailFailure::Kind::Refused);
        EXPECT_TRUE(server.delivered().empty());
    }
}

// A server that refuses one recipient: the others get the mail, and the failure names the refused one
// with the server's reply.
TEST(SmtpMailer, ARefusedRecipientFailsOnlyForItself) {
    struct Case {
        std::string sendto, cc;
        std::vector<std::string> delivered;
    };
    // The refused address stands once as the copy, once as the main recipient and once as the sole
    // one, where nobody is left to get the mail.
    const Case cases[] = {
        {"client@example.org", "gone@example.org", {"client@example.org"}},
        {"gone@example.org", "copy@example.org", {"copy@example.org"}},
        {"gone@example.org", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sendto + " " + c.cc);
        // "none" asks for no stall; the second argument is the recipient the server turns down.
        StallingSmtp server("none", "gone@example.org");
        Mailer m;
        m.mail.server = server.server();
        m.mail.sendto = c.sendto;
        m.mail.cc = c.cc;
        m.send();
        // A mail that reached some of its recipients still returns a failure, so callers must read
        // its delivered list before they take the mail as lost.
        ASSERT_EQ(m.failures.size(), 1u);
        const MailFailure& f = m.failures[0];
        EXPECT_EQ(f.kind, MailFailure::Kind::Refused);
        EXPECT_EQ(f.delivered, c.delivered);
        EXPECT_NE(f.text.find("at recipient, gone@example.org server reply \"550 5.1.1 No such user\""),
                  std::string::npos)
            << f.text;
        // The failure's list and the server's own must agree, or a repeat would go to the wrong
        // recipients.
        EXPECT_EQ(server.delivered(), c.delivered);
    }
}

TEST(SmtpMailer, AStopEndsAMailThatWaitsForItsServer) {
    for (const Stall& stall : Stalls) {
        SCOPED_TRACE(stall.where);
        StallingSmtp server(stall.where);
        // Time-outs far beyond the test's bound: only the stop can end these mails.
        Mailer m({.connectSeconds = 600, .replySeconds = 600, .wholeSeconds = 600});
        m.mail.server = server.server();
        // The send blocks until the stop, so it needs a thread of its own.
        std::thread sending([&m] { m.send(); });
        while (server.connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Set only after the server has counted a connection, so the stop meets a mail under way
        // and not one that has yet to begin.
        m.stop = true;
        // Joined before failures is read: the vector has no lock and the sending thread writes to
        // it.
        sending.join();
        ASSERT_EQ(m.failures.size(), 1u);
        // A stop gives NotSent at each of the stalls, even at "end", where the text has already
        // gone out and just the server's answer is awaited.
        EXPECT_EQ(m.failures[0].kind, MailFailure::Kind::NotSent) << m.failures[0].text;
    }
}

// A server that offers no STARTTLS gets no mail and no login where the mail requires TLS.
TEST(SmtpMailer, RequiredTlsSendsNothingToAServerWithoutIt) {
    SmtpSink sink({.user = "counter", .password = "pa55-w0rd"});
    Mailer m;
    m.mail.server = sink.server();
    m.mail.username = "counter";
    m.mail.password = "pa55-w0rd";
    m.mail.requireTls = true;
    m.send();
    ASSERT_EQ(m.failures.size(), 1u);
    EXPECT_EQ(m.failures[0].number, 64) << m.failures[0].text;
    // rfind with position 0 looks only at the start, so the failure's text has to begin with these
    // words.
    EXPECT_EQ(m.failures[0].text.rfind("TLS is required and the server offers no STARTTLS", 0), 0u)
        << m.failures[0].text;
    // The offer of STARTTLS is part of the answer to EHLO, which belongs to the greeting stage.
    EXPECT_NE(m.failures[0].text.find(" at greeting"), std::string::npos) << m.failures[0].text;
    EXPECT_TRUE(sink.mails().empty());
}

// A server that offers STARTTLS, or speaks SMTPS, with a certificate made here: with TLS required the mail
// and the login go only over TLS and only where the certificate checks out (against the test's own
// certificate, not the system's).
TEST(SmtpMailer, RequiredTlsSendsOverTlsWhereTheCertificateChecksOut) {
    TempDir certificate;
    ASSERT_TRUE(MakeTestCertificate(certificate.folder()));
    // With false the session starts in plain text and changes to TLS by STARTTLS; with true it is
    // TLS from the first byte.
    for (const bool smtps : {false, true}) {
        SCOPED_TRACE(smtps ? "SMTPS" : "STARTTLS");
        SmtpSink sink({.user = "counter",
                       .password = "pa55-w0rd",
                       .tlsCert = certificate.folder() + "cert.pem",
                       .tlsKey = certificate.folder() + "key.pem",
                       .smtps = smtps});
        // The same server is tried twice: with the test's certificate as the CA file the mail goes
        // out, and with an empty caFile the certificate does not check out.
        for (const std::string& caFile : {certificate.folder() + "cert.pem", std::string()}) {
            SCOPED_TRACE(caFile);
            Mailer m({}, caFile);
            m.mail.server = (smtps ? "smtps://" : "") + sink.server();
            m.mail.username = "counter";
            m.mail.password = "pa55-w0rd";
            m.mail.requireTls = true;
            m.send();
            EXPECT_EQ(m.failures.empty(), !caFile.empty()) << (m.failures.empty() ? "" : m.failures[0].text);
            if (caFile.empty()) {
                ASSERT_EQ(m.failures.size(), 1u);
                EXPECT_EQ(m.failures[0].number, 60) << m.failures[0].text;
                EXPECT_NE(m.failures[0].text.find("certificate"), std::string::npos) << m.failures[0].text;
            }
        }
        const auto mails = sink.mails();
        // One mail from two sends: the one whose certificate check failed left nothing behind.
        ASSERT_EQ(mails.size(), 1u);
        EXPECT_TRUE(mails[0].tls);
        EXPECT_EQ(mails[0].login, "counter");
    }
}

TEST(SmtpMailer, ServerTextAndAddresses) {
    // Without a port, plain SMTP gets 25 and smtps gets 465. The scheme is turned to lower case,
    // while the host keeps its letters.
    EXPECT_EQ(SmtpUrl("mail.example"), "smtp://mail.example:25");
    EXPECT_EQ(SmtpUrl("10.0.0.5:2525"), "smtp://10.0.0.5:2525");
    EXPECT_EQ(SmtpUrl("[::1]:587"), "smtp://[::1]:587");
    EXPECT_EQ(SmtpUrl("SMTPS://MAIL.EXAMPLE"), "smtps://MAIL.EXAMPLE:465");
    // Each of these has to give no URL at all: a port that is missing or 0, a user, path, query or
    // blank, an unclosed bracket, or no host.
    for (const std::string bad : {"", "host:", "host:0", "user@host", "host/path", "host?x", "a b", "[::1", ":25"}) {
        EXPECT_FALSE(SmtpUrl(bad)) << bad;
    }
    EXPECT_EQ(EnvelopeAddress("Counts <counts@example.org>"), "<counts@example.org>");
    EXPECT_EQ(EnvelopeAddress("counts@example.org"), "<counts@example.org>");
    // Both places are replaced, and four asterisks stand for a secret of two letters, so its
    // length does not show.
    EXPECT_EQ(WithoutSecret("login pw failed for pw", "pw"), "login **** failed for ****");
}

}  // namespace
}  // namespace tellaris::test
