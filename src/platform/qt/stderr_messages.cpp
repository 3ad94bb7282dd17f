#include "platform/qt/stderr_messages.h"

#include <cstdio>

namespace tellaris {

void StderrMessages::show(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace tellaris
