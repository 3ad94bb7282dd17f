#pragma once

namespace tellaris {

// INT, TERM and HUP (Ctrl-C, a stop by the system, a closed terminal) ask the program to stop. From
// CatchStopSignals on they only note that they came, whatever the program is doing: it ends at its next safe
// point with what is due written. SIGPIPE is ignored: a write to a closed pipe fails as an error of that
// output. Called first thing in main, before anything is locked or read; the handlers stay to the end, so
// that a repeated signal never cuts off the last lines.
void CatchStopSignals();

// The first stop signal that came, or 0.
int StopSignalled();

// A descriptor that becomes readable once a stop signal came, for an event loop to watch; -1 before
// CatchStopSignals.
int StopSignalDescriptor();

}  // namespace tellaris
