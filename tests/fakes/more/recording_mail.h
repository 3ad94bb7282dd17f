#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "platform/archiver.h"
#include "platform/mail_component.h"
#include "platform/mail_queue.h"
#include "platform/platform.h"

namespace tellaris::test {

// A mail queue that sends at once through a sender that keeps every mail it is asked to send and can be
// told to fail. attach points a platform's queue here.
class RecordingMail : public MailSender {
public:
    struct Mail {
        std::string server, mailfrom, sendto, cc, messagesubject, messagetext, username, password;
        std::vector<std::string> attachments;  // items, in order
    };

    void attach(Platform& platform) { platform.mails = &queue; }

    std::optional<MailFailure> send(const MailMessage& mail, const std::atomic<bool>&) override {
        Mail m{mail.server,      mail.mailfrom, mail.sendto,   mail.cc, mail.messagesubject,
               mail.messagetext, mail.username, mail.password, {}};
        for (const auto& [key, item] : mail.attachments) m.attachments.push_back(item);
        sent.push_back(m);
        if (onSend) onSend(m);
        if (failure) return MailFailure{failure->first, failure->second};
        return std::nullopt;
    }
    int notSentNumber() const override { return 42; }
    int faultNumber() const override { return 2; }

    std::vector<Mail> sent;
    std::optional<std::pair<int, std::string>> failure;  // returned by every send while set
    std::function<void(const Mail&)> onSend;             // sees the mail before any failure is returned
    InlineMailQueue queue{*this};
};

// An archiver that records what it was asked and writes a stand-in archive (or none when told to).
class RecordingArchiver : public Archiver {
public:
    bool createArchive(const std::string& archivePath, const std::vector<std::string>& files) override {
        calls.emplace_back(archivePath, files);
        if (onCreate) onCreate();
        if (!writes) return false;
        std::string content;
        for (const auto& f : files) content += f + "\n";
        WriteFile(archivePath, content.empty() ? std::string("empty") : content);
        return true;
    }

    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    bool writes = true;
    std::function<void()> onCreate;
};

}  // namespace tellaris::test
