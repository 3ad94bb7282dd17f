#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tellaris {

// Why a mail was not handed over: the MailError event's number and text.
struct MailFailure {
    enum class Kind {
        Refused,   // the server or the mail itself (refused, unreachable, unreadable attachment, ...)
        TimedOut,  // the server did not answer in time: later mails of the run to it fail at once
        NotSent,   // the run was stopped before the mail was handed over
    };
    int number = 0;
    std::string text;  // what went wrong, where in the dialogue, and what the server replied there
    Kind kind = Kind::Refused;
    // The recipients that got the mail all the same: the server refused only the others.
    std::vector<std::string> delivered{};
};

// The values of one mail: what the program set on the component when it asked for a send.
struct MailMessage {
    std::string server;  // host or host:port, default port 25
    std::string mailfrom;
    std::string sendto;
    std::string cc;
    std::string messagesubject;
    std::string messagetext;
    std::string username;
    std::string password;
    std::vector<std::pair<std::string, std::string>> attachments;  // key, item
    bool requireTls = false;  // no mail, and no login, unless the connection is encrypted and verified
};

// The mail component: the values of a mail as its properties, and its attachments as a collection keyed
// by path. The program sets them and hands the mail to the platform's MailQueue, which sends it.
class MailComponent : public MailMessage {
public:
    void addAttachment(const std::string& path) { attachments.emplace_back(path, path); }
    void removeAttachment(const std::string& key);

    // The mail as the properties and attachments stand now.
    const MailMessage& message() const { return *this; }
};

inline void MailComponent::removeAttachment(const std::string& key) {
    for (auto it = attachments.begin(); it != attachments.end(); ++it) {
        if (it->first == key) {
            attachments.erase(it);
            return;
        }
    }
}

// Sends one mail: returns after it was handed over (nothing) or failed (why). Used by one thread at a
// time; once stop is set, a send in progress ends within about a second as not sent.
class MailSender {
public:
    virtual ~MailSender() = default;
    virtual std::optional<MailFailure> send(const MailMessage& mail, const std::atomic<bool>& stop) = 0;
    // The numbers of the failures a queue makes itself, in this sender's numbering: a mail not sent because
    // the run was stopped, a fault while sending.
    virtual int notSentNumber() const = 0;
    virtual int faultNumber() const = 0;
};

}  // namespace tellaris
