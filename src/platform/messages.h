#pragma once

#include <string>

namespace tellaris {

// A message box with an OK button; the console front end prints the text on standard error.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void show(const std::string& text) = 0;
};

}  // namespace tellaris
