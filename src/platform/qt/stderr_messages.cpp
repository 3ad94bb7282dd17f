/*
 * Writes each message as a line to a C stream, with a priority in front when that stream is the
 * systemd journal's; this is settled once, at construction.
 */
#include "platform/qt/stderr_messages.h"

#include <cstdlib>
#include <sys/stat.h>

namespace tellaris {

bool IsJournalStream(const char* journalStream, int fd) {
    if (journalStream == nullptr) return false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    char end = 0;
    // The extra %c catches trailing text: "8:123" converts two fields and passes, "8:123x"
    // converts three and is refused.
    if (std::sscanf(journalStream, "%llu:%llu%c", &device, &inode, &end) != 2) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    return static_cast<unsigned long long>(st.st_dev) == device && static_cast<unsigned long long>(st.st_ino) == inode;
}

StderrMessages::StderrMessages(std::FILE* out)
    : out_(out), journal_(IsJournalStream(std::getenv("JOURNAL_STREAM"), ::fileno(out))) {}

void StderrMessages::show(const std::string& text) { line("<3>", text); }

void StderrMessages::warn(const std::string& text) { line("<4>", text); }

void StderrMessages::line(const char* priority, const std::string& text) {
    if (journal_) std::fputs(priority, out_);
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    // Flushed per message, so that a line does not linger in the buffer of a redirected stream.
    std::fflush(out_);
}

}  // namespace tellaris
