/*
 * Puts itself in front of the context's mail component, passes each mail on to it, and shows and
 * counts the failures.
 */
#include "ui/console/mail_failure_watch.h"

#include "report/mail_error.h"

namespace tellaris {

MailFailureWatch::MailFailureWatch(Program& ctx) : ctx_(ctx), inner_(ctx.platform.mail) {
    // With no component in place the context keeps its null pointer, and send() is not reached
    // through it.
    if (inner_) ctx_.platform.mail = this;
}

MailFailureWatch::~MailFailureWatch() {
    if (inner_) ctx_.platform.mail = inner_;
}

std::optional<MailFailure> MailFailureWatch::send() {
    // The properties and attachments as the caller set them here.
    static_cast<MailComponent&>(*inner_) = static_cast<const MailComponent&>(*this);
    auto failure = inner_->send();
    if (failure) {
        ++failures_;
        ctx_.platform.messages->show(MailErrorText(failure->number, failure->text));
    }
    return failure;
}

}  // namespace tellaris
