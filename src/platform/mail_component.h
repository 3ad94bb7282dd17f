#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tellaris {

// The mail component: properties, an attachment collection keyed by path, send, and the MailError event.
class MailComponent {
public:
    using MailErrorHandler = std::function<void(int number, const std::string& text)>;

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

    // Returns after the mail was handed over or failed; a failure raises MailError before it returns.
    virtual void send() = 0;

    void onMailError(MailErrorHandler handler) { mailError_ = std::move(handler); }

protected:
    void raiseMailError(int number, const std::string& text) {
        if (mailError_) mailError_(number, text);
    }

private:
    std::vector<std::pair<std::string, std::string>> attachments_;  // key, item
    MailErrorHandler mailError_;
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
