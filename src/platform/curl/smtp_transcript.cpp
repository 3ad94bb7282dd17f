/*
 * Follows an SMTP dialogue as a small state machine. sent moves stage_ on by the first word of a
 * command, while read joins the server's bytes into lines and hands the last line of a reply to
 * reply, which judges it by stage_. Commands and replies must therefore be fed in the order they
 * happened, and an RCPT needs its reply before the next one, as recipient_ holds a single address.
 * A command other than QUIT clears answered_, so until the next whole reply lastReply_ may belong
 * to an earlier command.
 */
#include "platform/curl/smtp_transcript.h"

#include "platform/curl/mail_message.h"

namespace tellaris {

namespace {

// word must be in capitals: clearing bit 0x20 turns a small letter of the line into its capital,
// so "mail" matches "MAIL". The word must also end there: "DATA\r\n" matches DATA, "DATABASE" does
// not.
bool StartsWithWord(const std::string& line, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= line.size() || (line[i] & ~0x20) != word[i]) return false;
    }
    return i == line.size() || line[i] == ' ' || line[i] == ':' || line[i] == '\r' || line[i] == '\n';
}

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

// Reads line[0] unchecked, which holds because read passes on only lines of three characters or
// more.
bool Positive(const std::string& line) { return line[0] == '2' || line[0] == '3'; }

}  // namespace

const char* SmtpStageName(SmtpStage stage) {
    switch (stage) {
        case SmtpStage::Connect: return "connect";
        case SmtpStage::Greeting: return "greeting";
        case SmtpStage::Login: return "login";
        case SmtpStage::Sender: return "sender";
        case SmtpStage::Recipient: return "recipient";
        case SmtpStage::Text: return "text";
        case SmtpStage::End: return "end";
    }
    return "connect";
}

void SmtpTranscript::connected() {
    // sent and read call this too, since either shows that the connection stands; the test keeps
    // such later calls from setting the stage back.
    if (stage_ == SmtpStage::Connect) stage_ = SmtpStage::Greeting;
}

void SmtpTranscript::textSent() {
    // Once a reply has moved the stage to End, a late call must not clear answered_ and so hide
    // that reply.
    if (!textStarted_ || stage_ != SmtpStage::Text) return;
    stage_ = SmtpStage::End;
    answered_ = false;
}

void SmtpTranscript::sent(const std::string& command) {
    connected();
    // What answers the server's "334" challenge is a part of the login, whatever word it may spell.
    if (stage_ == SmtpStage::Login && answered_ && lastReply_.rfind("334", 0) == 0) {
        // The stage stays Login and a further 334 sets answered_ again, so a login that asks twice
        // has both answers caught here, before any word is compared.
        answered_ = false;
        return;
    }
    if (StartsWithWord(command, "QUIT")) {
        quitting_ = true;  // where the dialogue stood, and the reply there, stay what they were
        return;
    }
    answered_ = false;
    if (StartsWithWord(command, "EHLO") || StartsWithWord(command, "HELO") || StartsWithWord(command, "STARTTLS")) {
        stage_ = SmtpStage::Greeting;
    } else if (StartsWithWord(command, "AUTH")) {
        stage_ = SmtpStage::Login;
    } else if (StartsWithWord(command, "MAIL")) {
        stage_ = SmtpStage::Sender;
    } else if (StartsWithWord(command, "RCPT")) {
        stage_ = SmtpStage::Recipient;
        const std::string line = WithoutLineEnd(command);
        const auto colon = line.find(':');
        recipient_ = colon == std::string::npos ? line : EnvelopeAddress(line.substr(colon + 1));
        if (recipient_.size() >= 2 && recipient_.front() == '<')
            recipient_ = recipient_.substr(1, recipient_.size() - 2);
    } else if (StartsWithWord(command, "DATA")) {
        stage_ = SmtpStage::Text;
    }
    // Anything else (the lines of a login) changes nothing and is not kept.
}

void SmtpTranscript::read(const std::string& bytes) {
    connected();
    // A piece may stop inside a line: of "250-SIZE\r\n25" the "25" waits here until "0 OK\r\n"
    // completes it, and only "250 OK" reaches reply.
    pending_ += bytes;
    for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        const std::string line = WithoutLineEnd(pending_.substr(0, end));
        pending_.erase(0, end + 1);
        // "250-..." continues a reply; "250 ..." or "250" ends it.
        if (line.size() >= 3 && (line.size() == 3 || line[3] == ' ')) reply(line);
    }
}

void SmtpTranscript::reply(const std::string& line) {
    lastReply_ = line;
    answered_ = true;
    switch (stage_) {
        case SmtpStage::Recipient:
            if (Positive(line)) {
                accepted_.push_back(recipient_);
            } else {
                refused_.push_back({recipient_, line});
            }
            break;
        case SmtpStage::Text:
            // A refusal of DATA, such as 554, leaves textStarted_ false and the stage at Text.
            if (!textStarted_ && line.rfind("354", 0) == 0) {
                textStarted_ = true;
            } else if (textStarted_) {
                // The server may answer before textSent is called; that reply already decides the
                // mail.
                stage_ = SmtpStage::End;
                mailAccepted_ = line[0] == '2';
            }
            break;
        case SmtpStage::End: mailAccepted_ = line[0] == '2'; break;
        default: break;
    }
}

}  // namespace tellaris
