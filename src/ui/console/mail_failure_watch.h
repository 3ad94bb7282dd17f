#pragma once

#include <optional>

#include "session/program.h"

namespace tellaris {

// Stands in for the context's mail component for the length of a run: every mail goes out through
// the component in place, and one that failed is also written to standard error and counted, so
// that it fails the exit status. Puts the component in place back when it goes.
class MailFailureWatch : public MailComponent {
public:
    explicit MailFailureWatch(Program& ctx);
    ~MailFailureWatch() override;
    MailFailureWatch(const MailFailureWatch&) = delete;
    MailFailureWatch& operator=(const MailFailureWatch&) = delete;

    std::optional<MailFailure> send() override;
    bool anyFailed() const { return failures_ > 0; }

private:
    Program& ctx_;
    MailComponent* const inner_;
    int failures_ = 0;
};

}  // namespace tellaris
