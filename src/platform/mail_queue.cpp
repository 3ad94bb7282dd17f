/*
 * Takes a mail from submit to its ticket: the dispatch refuses it after a stop or when its server
 * already timed out, and otherwise asks the sender. The stop flag and the table of timed-out
 * servers both last until beginRun.
 */
#include "platform/mail_queue.h"

namespace tellaris {

MailFailure NotSentFailure(int number) { return {number, "Not sent, the run was stopped", MailFailure::Kind::NotSent}; }

std::optional<MailFailure> MailTicket::failure() const {
    if (!fault()) return outcome();
    const auto text = FaultText(fault());
    return MailFailure{faultNumber_, text ? "Mail failed: " + *text : "Mail failed"};
}

std::optional<MailFailure> MailDispatch::send(const MailMessage& mail) {
    if (stopped()) return NotSentFailure(sender_.notSentNumber());
    {
        const std::lock_guard lock(mutex_);
        if (const auto it = timedOut_.find(mail.server); it != timedOut_.end()) return it->second;
    }
    // The mutex is not held during the send, so beginRun need not wait for a slow server.
    std::optional<MailFailure> failure = sender_.send(mail, stop_);
    if (!failure) return failure;
    if (failure->kind == MailFailure::Kind::NotSent) return NotSentFailure(sender_.notSentNumber());
    if (failure->kind == MailFailure::Kind::TimedOut) {
        const std::lock_guard lock(mutex_);
        // Keyed by the text as given: "host" and "host:25" time out separately.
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
    auto ticket = dispatch_.newTicket();
    FinishWith(*ticket, [&] { return dispatch_.send(mail); });
    return ticket;
}

}  // namespace tellaris
