/*
 * Fills the log viewer's content from the log file and the LANGUAGE setting, starting from English
 * defaults that later steps overwrite.
 */
#include "report/log_viewer.h"

#include "core/language.h"
#include "report/report_state.h"
#include "platform/error_rule.h"
#include "report/session_log.h"

namespace tellaris {

LogViewerContent LoadLogViewer(const ReportContext& ctx) {
    LogViewerContent content;
    const std::string path = LogFilePath(ctx);
    FileRead log = ctx.platform.files->read(path, LogLimit);
    if (!log.read()) {
        ReportError(ctx, path + ": " + log.problem);
        // Returns before the language is looked at, so even a German setting shows English
        // captions here.
        return content;
    }
    content.text = std::move(log.bytes);
    const Language language = LanguageOf(ctx.settings.LANGUAGE);
    // Other languages match no branch and keep the defaults.
    if (language == Language::German) {
        content.windowCaption = "Dateneinträge einsehen";
        content.closeCaption = "Schließen";
    } else if (language == Language::Dutch) {
        content.windowCaption = "Logfile bekijken";
        content.closeCaption = "Sluiten";
    }
    return content;
}

}  // namespace tellaris
