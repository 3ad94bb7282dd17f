#pragma once

#include <functional>

#include "platform/mail_queue.h"
#include "platform/serial_worker.h"

namespace tellaris {

// Sends mails on a thread of its own, one after the other in the order they came: a mail server that
// answers slowly or not at all must not hold the conversations of the run with its loggers. onSent runs on
// that thread after each mail; a front end wakes its event loop with it, so the run takes the outcome.
class BackgroundMailQueue : public MailQueue {
public:
    // The sender is used on the queue's thread only.
    BackgroundMailQueue(MailSender& sender, std::function<void()> onSent);
    // Stops what is still waiting (as not sent), then ends the thread.
    ~BackgroundMailQueue() override { dispatch_.stop(); }
    BackgroundMailQueue(const BackgroundMailQueue&) = delete;
    BackgroundMailQueue& operator=(const BackgroundMailQueue&) = delete;

    std::shared_ptr<const MailTicket> submit(MailMessage mail) override;
    void stop() override { dispatch_.stop(); }
    bool stopped() const override { return dispatch_.stopped(); }
    void beginRun() override { dispatch_.beginRun(); }

private:
    MailDispatch dispatch_;
    SerialWorker<MailMessage, std::optional<MailFailure>> worker_;  // last: it ends before the rest
};

}  // namespace tellaris
