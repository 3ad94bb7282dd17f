#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/mail_queue.h"

namespace tellaris {

// Sends mails on a thread of its own, one after the other in the order they came: a mail server that
// answers slowly or not at all must not hold the conversations of the run with its loggers. onSent runs on
// that thread after each mail; a front end wakes its event loop with it, so the run takes the outcome.
class BackgroundMailQueue : public MailQueue {
public:
    // The sender is used on the queue's thread only.
    BackgroundMailQueue(MailSender& sender, std::function<void()> onSent);
    // Stops what is still waiting (as not sent), then ends the thread.
    ~BackgroundMailQueue() override;
    BackgroundMailQueue(const BackgroundMailQueue&) = delete;
    BackgroundMailQueue& operator=(const BackgroundMailQueue&) = delete;

    std::shared_ptr<const MailTicket> submit(MailMessage mail) override;
    void stop() override { dispatch_.stop(); }
    bool stopped() const override { return dispatch_.stopped(); }
    void beginRun() override { dispatch_.beginRun(); }

private:
    struct Job {
        MailMessage mail;
        std::shared_ptr<MailTicket> ticket;
    };
    void sendInTurn();

    MailDispatch dispatch_;
    const std::function<void()> onSent_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> waiting_;
    bool ending_ = false;
    std::thread thread_;  // last, so that it starts once the rest is there
};

}  // namespace tellaris
