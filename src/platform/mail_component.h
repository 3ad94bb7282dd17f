#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tellaris {

// Why a mail was not handed over: the MailError event's number and text.
struct MailFailure {
    int number = 0;
    std::string text;
};

// The mail component: properties, an attachment collection keyed by path, and send.
class MailComponent {
public:
    virtual ~MailComponent() = default;

    std::string server;  // host or host:port, default port 25
    std::string mailfrom;
    std::string sendto;
    std::string cc;
    std::string messagesubject;
    std::string messagetext;
    std::string username;
    std::string password;

    void addAttachment(const std::string& path) { attachments_.emplace_back(path, path); }
    void removeAttachment(const std::string& key);
    const std::vector<std::pair<std::string, std::string>>& attachments() const { return attachments_; }

    // Returns after the mail was handed over (nothing) or failed (why: the MailError of the caller).
    virtual std::optional<MailFailure> send() = 0;

private:
    std::vector<std::pair<std::string, std::string>> attachments_;  // key, item
};

inline void MailComponent::removeAttachment(const std::string& key) {
    for (auto it = attachments_.begin(); it != attachments_.end(); ++it) {
        if (it->first == key) {
            attachments_.erase(it);
            return;
        }
    }
}

}  // namespace tellaris
