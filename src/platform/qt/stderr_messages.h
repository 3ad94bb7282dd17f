#pragma once

#include "platform/messages.h"

namespace tellaris {

// Message boxes of a program without a window: one line each on standard error.
class StderrMessages : public Messages {
public:
    void show(const std::string& text) override;
};

}  // namespace tellaris
