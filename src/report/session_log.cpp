#include "report/session_log.h"

#include <algorithm>
#include <cmath>

#include "report/report_state.h"
#include "platform/error_rule.h"
#include "platform/save_batch.h"
#include "core/text.h"
#include "startup/program_files.h"

namespace tellaris {

namespace {

constexpr std::size_t TrimAbove = 10000;
constexpr std::size_t KeepFrom = 5000;  // 1-based character where the kept text begins

void LetEventsRun(const ReportContext& ctx) { ctx.platform.events->processEvents(); }

double TimerSeconds(const ReportContext& ctx) { return ctx.platform.clock->now().secondsSinceMidnight(); }

// The log's length when it is there; 0 when it is not, so that a run that starts it keeps it whole.
std::size_t LogLength(FileSystem& files, const std::string& path) {
    const FileStatus log = files.status(path);
    return log.kind == FileStatus::Kind::RegularFile ? static_cast<std::size_t>(log.size) : 0;
}

// Noted once for the unattended front ends, which the A switch keeps from the message.
void LogLost(const ReportContext& ctx, const std::string& error) {
    ReportError(ctx, LogFilePath(ctx) + ": " + error);
    if (ctx.report.LogWriteFailed) return;
    ctx.report.LogWriteFailed = true;
    ctx.report.LostWrites.push_back("The session log " + LogFilePath(ctx) + " could not be written: " + error);
}

// Returns false after the error was reported.
bool AppendLine(const ReportContext& ctx, const std::string& line) {
    if (const auto error = ctx.platform.files->append(LogFilePath(ctx), line + "\r\n")) {
        LogLost(ctx, *error);
        return false;
    }
    return true;
}

// Where the trim cuts: the first line that starts after the 5000th character, but never past the
// closing run's first line, so that a run longer than the part kept loses none of its own lines.
std::size_t TrimCut(const std::string& text, std::size_t runStart) {
    const std::size_t lineEnd = text.find("\r\n", KeepFrom - 1);
    const std::size_t cut = lineEnd == std::string::npos ? KeepFrom - 1 : lineEnd + 2;
    return std::min({cut, runStart, text.size()});
}

void TrimLog(const ReportContext& ctx) {
    const std::string path = LogFilePath(ctx);
    const FileRead log = ctx.platform.files->read(path, LogLimit);
    if (!log.read()) {
        ReportError(ctx, path + ": cannot be read for trimming: " + log.problem);
        return;
    }
    if (log.bytes.size() <= TrimAbove) return;
    const std::size_t cut = TrimCut(log.bytes, ctx.report.RunLogStart);
    if (cut == 0) return;  // the log holds only this run
    // A rewrite that fails leaves the whole file as it was: nothing of it is lost.
    if (const auto error = ReplaceFile(*ctx.platform.files, path, log.bytes.substr(cut) + "\r\n"))
        ReportError(ctx, path + ": " + *error);
}

}  // namespace

std::string LogFilePath(const ReportContext& ctx) { return ctx.platform.program.programFolder + LogFileName; }

std::int32_t ClockMs(const ReportContext& ctx) {
    const LocalDateTime t = ctx.platform.clock->now();
    return t.hour * 3600000 + t.minute * 60000 + t.second * 1000;
}

std::string MsToClockText(std::int32_t ms, bool withMilliseconds) {
    // Otherwise each unit is taken off in turn: 50607085 gives 14 h, 3 min, 27 s and a rest of 85,
    // padded to "085".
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
            ctx.report.RunLogStart = LogLength(*ctx.platform.files, LogFilePath(ctx));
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
