/*
 * Reads the whole log into a content object that starts with the English captions, so the early
 * return on a failed read still gives the window something to show.
 */
#include "report/log_viewer.h"

#include <cerrno>
#include <cstring>

#include "report/report_state.h"
#include "platform/error_rule.h"
#include "core/file_io.h"
#include "report/session_log.h"

namespace tellaris {

LogViewerContent LoadLogViewer(const ReportContext& ctx) {
    LogViewerContent content;
    const std::string path = LogFilePath(ctx);
    // Cleared because successful calls need not reset errno: an older error could otherwise be
    // reported as the reason.
    errno = 0;
    const auto text = ReadWholeFile(path);
    if (!text) {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): the log is read on the run's thread, the only one that calls it
        ReportError(ctx, path + ": " + (errno != 0 ? std::strerror(errno) : "cannot be read"));
        return content;
    }
    content.text = *text;
    const std::string& language = ctx.settings.LANGUAGE;
    // Compared exactly, so "d" or any value other than "D" and "NL" keeps the English captions.
    if (language == "D") {
        content.windowCaption = "Dateneinträge einsehen";
        content.closeCaption = "Schließen";
    } else if (language == "NL") {
        content.windowCaption = "Logfile bekijken";
        content.closeCaption = "Sluiten";
    }
    return content;
}

}  // namespace tellaris
