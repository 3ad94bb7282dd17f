#include "report/session_log.h"

#include <cmath>

#include "report/report_state.h"
#include "platform/error_rule.h"
#include "platform/read_file.h"
#include "platform/save_batch.h"
#include "core/text.h"
#include "startup/program_files.h"

namespace tellaris {

namespace {

constexpr std::size_t TrimAbove = 10000;
constexpr std::size_t KeepFrom = 5000;  // 1-based character where the kept text begins

void LetEventsRun(const ReportContext& ctx) { ctx.platform.events->processEvents(); }

double TimerSeconds(const ReportContext& ctx) { return ctx.platform.clock->now().secondsSinceMidnight(); }

// Returns false after the error was reported.
bool AppendLine(const ReportContext& ctx, const std::string& line) {
    if (const auto error = ctx.platform.files->append(LogFilePath(ctx), line + "\r\n")) {
        ReportError(ctx, LogFilePath(ctx) + ": " + *error);
        return false;
    }
    return true;
}

void TrimLog(const ReportContext& ctx) {
    const std::string path = LogFilePath(ctx);
    const FileRead log = ReadFileWithin(path, LogLimit);
    if (!log.read()) {
        ReportError(ctx, path + ": cannot be read for trimming: " + log.problem);
        return;
    }
    if (log.bytes.size() <= TrimAbove) return;
    std::string kept = log.bytes.substr(KeepFrom - 1);
    if (const auto lineEnd = kept.find("\r\n"); lineEnd != std::string::npos) kept.erase(0, lineEnd + 2);
    if (const auto error = ReplaceFile(*ctx.platform.files, path, kept + "\r\n"))
        ReportError(ctx, path + ": " + *error);
}

}  // namespace

std::string LogFilePath(const ReportContext& ctx) { return ctx.platform.program.programFolder + LogFileName; }

std::int32_t ClockMs(const ReportContext& ctx) {
    const LocalDateTime t = ctx.platform.clock->now();
    return t.hour * 3600000 + t.minute * 60000 + t.second * 1000;
}

std::string MsToClockText(std::int32_t ms, bool withMilliseconds) {
    if (ms < 0) return "-1";
    const int h = ms / 3600000;
    const int m = (ms - h * 3600000) / 60000;
    const int s = (ms - h * 3600000 - m * 60000) / 1000;
    std::string text = TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
    if (!withMilliseconds) return text;
    std::string f = std::to_string(ms - h * 3600000 - m * 60000 - s * 1000);
    if (f.size() == 1)
        f = "00" + f;
    else if (f.size() == 2)
        f = "0" + f;
    return text + ":" + f.substr(0, 3);
}

std::string LogStamp(const ReportContext& ctx) {
    const double ms = ctx.report.ClockBaseMs + (TimerSeconds(ctx) - ctx.report.ClockBaseSeconds) * 1000.0;
    return MsToClockText(static_cast<std::int32_t>(std::lround(ms)), true);
}

void WriteLog(const ReportContext& ctx, const std::string& text, LogKind kind) {
    switch (kind) {
        case LogKind::Begin:
            ctx.report.ClockBaseMs = ClockMs(ctx);
            ctx.report.ClockBaseSeconds = TimerSeconds(ctx);
            ctx.report.ClockBaseRunSeconds = ctx.platform.clock->runSeconds();
            return;
        case LogKind::Stamped:
            AppendLine(ctx, LogStamp(ctx) + "   " + text);
            LetEventsRun(ctx);
            return;
        case LogKind::Plain: AppendLine(ctx, text); return;
        case LogKind::Dashed: AppendLine(ctx, "-   " + text); return;
        case LogKind::Closing: {
            // The run clock, not the time of day, so that a run across midnight shows its true length.
            const double elapsed = (ctx.platform.clock->runSeconds() - ctx.report.ClockBaseRunSeconds) * 1000.0;
            const std::string block = text + "\r\nTotal access time: " +
                                      MsToClockText(static_cast<std::int32_t>(std::lround(elapsed)), true) + "\r\n\r\n";
            if (AppendLine(ctx, block)) TrimLog(ctx);
            LetEventsRun(ctx);
            return;
        }
    }
}

}  // namespace tellaris
