#pragma once

#include <string>

#include "platform/messages.h"
#include "platform/null_services.h"

namespace tellaris {

// The program-wide rule for an error a routine caught: a message box, or silence with the A switch.
struct ErrorRule {
    Messages* messages = &Nulls().messages;  // never null
    bool silent = false;                     // the A switch
};

void ReportError(const ErrorRule& rule, const std::string& text);

// A message that is shown whatever the switches are.
void ShowMessage(const ErrorRule& rule, const std::string& text);

// As ReportError, for a fault that passes one thing over while the rest goes on (Messages::warn).
void ReportWarning(const ErrorRule& rule, const std::string& text);

}  // namespace tellaris
