#pragma once

#include <cstdio>

#include "platform/messages.h"

namespace tellaris {

// Message boxes of a program without a window: one line each on standard error. When standard error is
// the journal's stream (a systemd service), each line starts with its priority, "<3>" for an error and
// "<4>" for a warning, so that the journal files it under that priority.
class StderrMessages : public Messages {
public:
    explicit StderrMessages(std::FILE* out = stderr);

    void show(const std::string& text) override;
    void warn(const std::string& text) override;

private:
    void line(const char* priority, const std::string& text);

    std::FILE* const out_;
    const bool journal_;
};

// Whether the file descriptor is the stream that JOURNAL_STREAM ("device:inode", as systemd sets it for
// a service's output) names; a stream redirected elsewhere is not, even under systemd.
bool IsJournalStream(const char* journalStream, int fd);

}  // namespace tellaris
