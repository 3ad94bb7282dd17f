#pragma once

#include <string>
#include <vector>

namespace tellaris {

// Where an SMTP dialogue stands: what the client waits for.
enum class SmtpStage { Connect, Greeting, Login, Sender, Recipient, Text, End };

// "connect", "greeting", "login", "sender", "recipient", "text", "end"
const char* SmtpStageName(SmtpStage stage);

// Follows one SMTP dialogue from the commands the client sends and the replies it reads, so that a
// failure can say where it happened and what the server answered, and each recipient's answer is known.
// It never keeps what follows AUTH (the login's secrets).
class SmtpTranscript {
public:
    struct Refusal {
        std::string address;
        std::string reply;
    };

    // A command line the client sent (without data of the mail's text).
    void sent(const std::string& command);
    // Bytes of the server's replies, in the order read; a reply may come in pieces.
    void read(const std::string& bytes);
    // The TCP connection stands: the client now waits for the greeting.
    void connected();
    // The whole text went out: the client now waits for the answer to its end.
    void textSent();

    // Where the dialogue stood before the goodbye.
    SmtpStage stage() const { return stage_; }
    // The client said goodbye (QUIT): nothing it waits for now matters to the mail.
    bool quitting() const { return quitting_; }
    // A whole reply came since the last command.
    bool answered() const { return answered_; }
    // The server's last whole reply line, as it said it.
    const std::string& lastReply() const { return lastReply_; }
    const std::vector<std::string>& accepted() const { return accepted_; }
    const std::vector<Refusal>& refused() const { return refused_; }
    // The server replied 354 to DATA: the text is on its way.
    bool textStarted() const { return textStarted_; }
    // The server accepted the mail's end: the mail is handed over.
    bool mailAccepted() const { return mailAccepted_; }

private:
    void reply(const std::string& line);

    SmtpStage stage_ = SmtpStage::Connect;
    std::string pending_;  // a reply line not yet whole
    std::string lastReply_;
    std::string recipient_;  // of the RCPT command waiting for its reply
    std::vector<std::string> accepted_;
    std::vector<Refusal> refused_;
    bool textStarted_ = false;
    bool mailAccepted_ = false;
    bool quitting_ = false;
    bool answered_ = false;
};

}  // namespace tellaris
