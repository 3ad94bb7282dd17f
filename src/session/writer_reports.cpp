/*
 * Prepares the setup for the count file writers and reports afterwards what they met. Notices are
 * handled in the order the writer gave them, and the closing error, if one is set, goes out last.
 */
#include "session/writer_reports.h"

#include "platform/error_rule.h"
#include "report/analyse.h"
#include "report/session_log.h"

namespace tellaris {

WriterSetup WriterSetupOf(const ReportContext& ctx) {
    return {ctx.settings, ctx.platform.program.programFolder, ctx.platform.clock->now(), *ctx.platform.files};
}

void ReportWriterResult(const ReportContext& ctx, int location, const WriterResult& result) {
    for (const WriterNotice& notice : result.notices) {
        switch (notice.kind) {
            case WriterNotice::Kind::FolderNotFound:
                // The auto-start run has nobody to click a message away, so the line goes to the report.
                if (ctx.settings.SwitchA) {
                    WriteAnalyse(ctx, notice.text, AnalyseKind::Stamped, location, Counted::No);
                } else {
                    ShowMessage(ctx, notice.text);
                }
                break;
            case WriterNotice::Kind::SaveError: WriteLog(ctx, notice.text, LogKind::Stamped); break;
        }
    }
    // An empty error text means the call ended without one, so notices alone raise no error
    // report.
    if (!result.error.empty()) ReportError(ctx, result.error);
}

}  // namespace tellaris
