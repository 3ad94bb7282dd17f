/*
 * Takes each mail through one dispatch, which checks the stop flag, then the servers that timed
 * out in this run, and only then calls the sender.
 */
#include "platform/mail_queue.h"

#include <exception>

namespace tellaris {

MailFailure NotSentFailure() {
    return {MailNotSentNumber, "Not sent, the run was stopped", MailFailure::Kind::NotSent};
}

void MailTicket::finish(std::optional<MailFailure> failure) {
    failure_ = std::move(failure);
    // Stored after failure_ is written: the release pairs with the acquire in done, so a thread
    // that sees true also sees the whole failure.
    done_.store(true, std::memory_order_release);
}

std::optional<MailFailure> MailDispatch::send(const MailMessage& mail) {
    if (stopped()) return NotSentFailure();
    {
        // Held for the lookup only, so beginRun never waits on this mutex while a slow server is
        // being talked to.
        const std::lock_guard lock(mutex_);
        if (const auto it = timedOut_.find(mail.server); it != timedOut_.end()) return it->second;
    }
    std::optional<MailFailure> failure;
    try {
        failure = sender_.send(mail, stop_);
    } catch (const std::exception& e) {
        failure = MailFailure{MailFaultNumber, std::string("Mail failed: ") + e.what()};
    } catch (...) {
        failure = MailFailure{MailFaultNumber, "Mail failed"};
    }
    if (!failure) return failure;
    if (failure->kind == MailFailure::Kind::NotSent) return NotSentFailure();
    if (failure->kind == MailFailure::Kind::TimedOut) {
        const std::lock_guard lock(mutex_);
        timedOut_.emplace(mail.server, *failure);
    }
    return failure;
}

void MailDispatch::beginRun() {
    stop_.store(false);
    const std::lock_guard lock(mutex_);
    timedOut_.clear();
}

std::shared_ptr<const MailTicket> InlineMailQueue::submit(MailMessage mail) {
    auto ticket = std::make_shared<MailTicket>();
    ticket->finish(dispatch_.send(mail));
    return ticket;
}

}  // namespace tellaris
