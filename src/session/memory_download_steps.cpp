#include <chrono>
#include <optional>

#include "datafiles/count_writers.h"
#include "datafiles/ma_file_text.h"
#include "report/analyse.h"
#include "report/session_log.h"
#include "session/link.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

constexpr int LastAddress = 65535;

// The memory is read in blocks of this many bytes.
constexpr int BlockSize = 512;

int BlockStart(const LocationSession& ses) { return BlockSize * ses.NextBlock; }

// The day of a "DD-MM-YY" date text, with the weekday the zero-count check needs; the century is the MA files'.
std::optional<LocalDateTime> DayOfDateText(const std::string& text) {
    if (text.size() != 8 || text[2] != '-' || text[5] != '-') return std::nullopt;
    auto number = [&](std::size_t at) -> std::optional<int> {
        if (text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9') return std::nullopt;
        return (text[at] - '0') * 10 + (text[at + 1] - '0');
    };
    const auto d = number(0), m = number(3), y = number(6);
    if (!d || !m || !y) return std::nullopt;
    using namespace std::chrono;
    LocalDateTime day;
    day.year = RecordFullYear(*y);
    day.month = *m;
    day.day = *d;
    const sys_days date = year_month_day{year{day.year}, month{static_cast<unsigned>(*m)}, std::chrono::day{static_cast<unsigned>(*d)}};
    day.weekday = static_cast<int>(weekday{date}.c_encoding()) + 1;
    return day;
}

// Calls a memory writer again while it finds days, within its time and file limits, all in one pass;
// returns the number of files written. Each written day goes to onDay with its totals and date text.
template <typename Writer, typename OnDay>
int WriteFilesFromMemory(StepScope& s, Writer writer, double seconds, Column column, OnDay onDay) {
    s.ses.ScanBeforePointer = false;
    const double t0 = s.now();
    int files = 0;
    int result = 1;
    while (result > 0 && s.now() < t0 + seconds && files < 50) {
        ColumnTotals totals{};
        std::string dateText;
        result = writer(totals, dateText);
        if (result != 1) continue;
        onDay(totals, dateText);
        ++files;
        s.column(column, Cell::number(files));
    }
    return files;
}

}  // namespace

void StepAskBlock(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    const int start = BlockStart(s.ses);
    const int end = start + BlockSize - 1;
    if (end > LastAddress) {
        // A memory size past the address range: the last addressable block ends the download.
        s.ses.Retries = 0;
        s.goTo(Step::AskPointer);
        return;
    }
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadMemory, 0, 0, end % 256, end / 256, start % 256, start / 256)) s.goTo(Step::ReceiveBlock);
        return;
    }
    s.fail();
    if (ctx.run.Round == 2) {
        WriteLog(ctx, s.loc.NAME + "-" + s.loc.LOCATIONCODE + " ask datablock with startaddress " + std::to_string(start) +
                          " failed (" + std::to_string(ctx.run.Round) + ")",
                 LogKind::Stamped);
        WriteAnalyse(ctx, s.loc.NAME + " - " + s.loc.LOCATIONCODE + " ask datablock with startaddress " + std::to_string(start) + " failed", AnalyseKind::Stamped, location, Counted::Yes);
    }
}

void StepReceiveBlock(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    const std::size_t length = BlockSize + 3;
    if (s.beforeDeadline()) {
        const ReplyState reply = s.replyState(length);
        if (reply == ReplyState::Incomplete) return;
        if (reply == ReplyState::Sound) {
            if (s.ses.NextBlock < static_cast<double>(s.ses.MemSize) / BlockSize) {
                std::string& memory = s.connection().MemoryText;
                memory.append(MemoryBytes(s.reply()));
                s.reply().clear();
                s.ses.NextBlock += 1;
                if (ctx.platform.events) ctx.platform.events->processEvents();
                s.ses.Retries = 0;
                s.column(Column::BufCnt, Cell::number(memory.size()));
                s.goTo(Step::AskBlock);
            } else {
                s.ses.Retries = 0;
                s.goTo(Step::AskPointer);
            }
            return;
        }
        if (s.retry(reply == ReplyState::Damaged ? RetryLimits::Block.damaged : RetryLimits::Block.notFF)) {
            s.goTo(Step::AskBlock);
        } else {
            s.fail();
            s.ses.Retries = 0;
            s.reply().clear();
        }
        return;
    }
    if (s.retry(RetryLimits::Block.noReply)) {
        s.goTo(Step::AskBlock);
        return;
    }
    s.fail();
    s.ses.Retries = 0;
    s.reply().clear();
    if (ctx.run.Round == 2) {
        const std::string start = std::to_string(BlockStart(s.ses));
        WriteLog(ctx, s.loc.NAME + " - " + s.loc.LOCATIONCODE + " receiving datablock with startaddress " + start + " failed (" +
                          std::to_string(ctx.run.Round) + ")",
                 LogKind::Stamped);
        WriteAnalyse(ctx, s.loc.NAME + " - " + s.loc.LOCATIONCODE + " receiving datablock with startaddress " + start + " failed", AnalyseKind::Stamped,
                     location, Counted::Yes);
    }
}

void StepAskPointer(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadMemory, 0, 0, 1, 0, 0, 0)) s.goTo(Step::ReceivePointer);
        return;
    }
    s.fail({" ask pointer for today failed! (", " ask pointer for today failed! "});
}

void StepReceivePointer(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        const ReplyState reply = s.replyState(5);
        if (reply == ReplyState::Incomplete) return;
        if (reply == ReplyState::Sound) {
            s.ses.TodayPointer = ReplyWord(s.reply());
            s.ses.ScanStart = s.ses.TodayPointer;
            s.ses.Retries = 0;
            s.goTo(Step::DayFilesFromMemory);
        } else if (s.retry(reply == ReplyState::Damaged ? RetryLimits::Pointer.damaged : RetryLimits::Pointer.notFF)) {
            s.goTo(Step::AskPointer);
        } else {
            s.fail();
            s.ses.Retries = 0;
            s.reply().clear();
        }
        return;
    }
    s.ses.Retries = 0;
    s.reply().clear();
    s.fail({" receiving pointer for today failed (", " receiving pointer for today failed"});
}

void StepDayFilesFromMemory(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    s.ses.SaveFailed = false;
    const int files = WriteFilesFromMemory(
        s, [&](ColumnTotals& totals, std::string& dateText) { return WriteDayFileFromMemory(ctx, location, totals, dateText); },
        100, Column::DF, [&](const ColumnTotals& totals, const std::string& dateText) {
            if (const auto day = DayOfDateText(dateText)) CheckZeroCounts(ctx, location, *day, dateText, totals);
        });
    if (s.loc.MAFILE == "1") {
        s.goTo(Step::MaFilesFromMemory);
        return;
    }
    s.column(Column::MA, Cell::Kind::NotApplicable);
    if (files >= 1) {
        s.endAfterSaving();
        return;
    }
    s.fail({" Saving DF files failed (", " Saving DF files failed"});
}

void StepMaFilesFromMemory(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    const int files = WriteFilesFromMemory(
        s, [&](ColumnTotals& totals, std::string& dateText) { return WriteMaFileFromMemory(ctx, location, totals, dateText); },
        15, Column::MA, [](const ColumnTotals&, const std::string&) {});
    if (files >= 1) {
        s.endAfterSaving();
        return;
    }
    s.fail({" Saving MA files failed (", " Saving MA files failed"});
}

}  // namespace tellaris
