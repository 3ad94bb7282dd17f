/*
 * Hands mails to a worker thread that sends them through the dispatch, which also makes the ticket
 * the caller watches for the outcome.
 */
#include "platform/background_mail_queue.h"

namespace tellaris {

BackgroundMailQueue::BackgroundMailQueue(MailSender& sender, std::function<void()> onSent)
    : dispatch_(sender), worker_([this](MailMessage& mail) { return dispatch_.send(mail); }, std::move(onSent)) {}

std::shared_ptr<const MailTicket> BackgroundMailQueue::submit(MailMessage mail) {
    auto ticket = dispatch_.newTicket();
    worker_.submit(std::move(mail), ticket);
    return ticket;
}

}  // namespace tellaris
