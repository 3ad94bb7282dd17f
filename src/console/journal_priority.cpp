#include "console/journal_priority.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/qt/stderr_messages.h"

namespace tellaris {

std::string WarningLine(const std::string& line, bool journal) { return journal ? "<4>" + line : line; }

bool StdoutIsJournal() {
    // Read while starting up, before any other thread. NOLINTNEXTLINE(concurrency-mt-unsafe)
    return IsJournalStream(std::getenv("JOURNAL_STREAM"), STDOUT_FILENO);
}

bool IsWarningState(RowState state) {
    return state == RowState::Failed || state == RowState::CalledAgain || state == RowState::Stopped;
}

}  // namespace tellaris
