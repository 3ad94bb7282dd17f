#pragma once

#include <string>

#include "session/row_state.h"

namespace tellaris {

// Under systemd both output streams are one journal stream. A line that tells of a location or a mail
// that failed, was left out or is still late carries the warning priority there, so that
// `journalctl -p warning` shows a bad night; elsewhere, and on every other line, nothing is added.
std::string WarningLine(const std::string& line, bool journal);

// Standard output is the journal's stream (JOURNAL_STREAM names it).
bool StdoutIsJournal();

// A row in this state tells of a location that did not deliver: failed, to be called again, or
// stopped by the end of the run.
bool IsWarningState(RowState state);

}  // namespace tellaris
