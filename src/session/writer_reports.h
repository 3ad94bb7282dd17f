#pragma once

#include "report/report_state.h"
#include "datafiles/count_writers.h"

namespace tellaris {

// The writers' setup for a call now: the settings, the program folder, the PC's date and the file system.
WriterSetup WriterSetupOf(const ReportContext& ctx);

// Reports what a writer call met, in its order, once the call has returned: a folder not found as a
// stamped line of the location's analysis report with the A switch, otherwise in a message box; a copy
// not saved as a stamped line of the session log; the error that ended it by the program-wide rule.
void ReportWriterResult(const ReportContext& ctx, int location, const WriterResult& result);

}  // namespace tellaris
