/*
 * Lets callers hand in mails without waiting, while one worker thread sends them in turn and
 * finishes their tickets. The mutex guards the waiting jobs and the ending flag.
 */
#include "platform/background_mail_queue.h"

namespace tellaris {

BackgroundMailQueue::BackgroundMailQueue(MailSender& sender, std::function<void()> onSent)
    : dispatch_(sender), onSent_(std::move(onSent)), thread_([this] { sendInTurn(); }) {}

BackgroundMailQueue::~BackgroundMailQueue() {
    // Stopped before ending_ is set: the worker still takes each waiting job and finishes its
    // ticket, and returns only once the queue is empty.
    dispatch_.stop();
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::shared_ptr<const MailTicket> BackgroundMailQueue::submit(MailMessage mail) {
    auto ticket = std::make_shared<MailTicket>();
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(mail), ticket});
    }
    changed_.notify_all();
    return ticket;
}

void BackgroundMailQueue::sendInTurn() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // ending, and nothing is left to send
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        // Sending runs without the lock, so submit() never waits for a slow server.
        lock.unlock();
        job.ticket->finish(dispatch_.send(job.mail));
        if (onSent_) onSent_();
        lock.lock();
    }
}

}  // namespace tellaris
