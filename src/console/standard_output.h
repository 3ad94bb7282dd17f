#pragma once

#include <array>
#include <streambuf>

#include "platform/messages.h"

namespace tellaris {

// The buffer of std::cout while it lives: it writes to standard output and keeps the reason of the
// first write that failed, after which the stream writes nothing more.
class StandardOutput : public std::streambuf {
public:
    StandardOutput();
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // The program's exit status once the output is written out. Output that did not reach standard
    // output (a full device, say) is a line on standard error and a failed exit, never a better one
    // than exitCode; a reader that closed the pipe wanted no more, and that is no failure.
    int exitCode(int exitCode, Messages& messages);

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool writeOut();

    std::array<char, 8192> buffer_{};
    std::streambuf* const before_;
    int error_ = 0;  // errno of the first failed write
};

}  // namespace tellaris
