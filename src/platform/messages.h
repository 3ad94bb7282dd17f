#pragma once

#include <string>

namespace tellaris {

// A message box with an OK button; the console front end prints the text on standard error.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void show(const std::string& text) = 0;
    // A message about something passed over while the rest goes on; a message box like any other,
    // unless a front end tells the two apart.
    virtual void warn(const std::string& text) { show(text); }
};

}  // namespace tellaris
