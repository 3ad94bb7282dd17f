#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/mail_component.h"
#include "platform/ticket.h"

namespace tellaris {

// The failure of a mail that a stop kept from being handed over, under the sender's number for it.
MailFailure NotSentFailure(int number);

// What became of one mail handed to a MailQueue. The queue finishes it once; the run reads the failure
// only after done says so.
class MailTicket : public Ticket<std::optional<MailFailure>> {
public:
    // faultNumber: the sender's number for a fault while sending.
    explicit MailTicket(int faultNumber = 0) : faultNumber_(faultNumber) {}

    // Nothing when the mail was handed over; a fault while sending is a failure that names it.
    std::optional<MailFailure> failure() const;

private:
    const int faultNumber_;
};

// Sends the mails handed over one after the other, in the order they came.
class MailQueue {
public:
    virtual ~MailQueue() = default;
    virtual std::shared_ptr<const MailTicket> submit(MailMessage mail) = 0;
    // Ends the mail being sent within about a second, and fails it, every mail still waiting and every
    // one handed over later as not sent, until the next run begins. Safe from any thread.
    virtual void stop() = 0;
    virtual bool stopped() const = 0;
    // A run begins: the last run's stop and the servers that timed out in it are forgotten.
    virtual void beginRun() = 0;
};

// What both queues do with one mail: not sent after a stop; a server that timed out in this run fails
// at once with the same failure instead of being waited for again; a fault of the sender fails the mail.
class MailDispatch {
public:
    explicit MailDispatch(MailSender& sender) : sender_(sender) {}

    // A ticket for a mail to be sent here.
    std::shared_ptr<MailTicket> newTicket() const { return std::make_shared<MailTicket>(sender_.faultNumber()); }
    // Throws what the sender throws: the ticket's failure names it.
    std::optional<MailFailure> send(const MailMessage& mail);
    void stop() { stop_.store(true); }
    bool stopped() const { return stop_.load(); }
    void beginRun();

private:
    MailSender& sender_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<std::string, MailFailure> timedOut_;  // by server, as the mail names it
};

// Sends each mail at once, before submit returns.
class InlineMailQueue : public MailQueue {
public:
    explicit InlineMailQueue(MailSender& sender) : dispatch_(sender) {}

    std::shared_ptr<const MailTicket> submit(MailMessage mail) override;
    void stop() override { dispatch_.stop(); }
    bool stopped() const override { return dispatch_.stopped(); }
    void beginRun() override { dispatch_.beginRun(); }

private:
    MailDispatch dispatch_;
};

}  // namespace tellaris
