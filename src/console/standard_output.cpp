#include "console/standard_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

#include "status/exit_code.h"

namespace tellaris {

StandardOutput::StandardOutput() : before_(std::cout.rdbuf(this)) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutput::~StandardOutput() {
    writeOut();
    std::cout.rdbuf(before_);
}

bool StandardOutput::writeOut() {
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
        if (written >= 0)
            next += written;
        else if (errno != EINTR)
            error_ = errno;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
    if (!writeOut()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int StandardOutput::sync() { return writeOut() ? 0 : -1; }

int StandardOutput::exitCode(int exitCode, Messages& messages) {
    std::cout.flush();
    writeOut();
    if (error_ == 0 || error_ == EPIPE) return exitCode;
    messages.show("Standard output could not be written: " + std::string(std::strerror(error_)));
    return std::max(exitCode, ExitCode::NotAllOk);
}

}  // namespace tellaris
