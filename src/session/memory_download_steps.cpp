#include <chrono>
#include <optional>

#include "datafiles/count_writers.h"
#include "datafiles/ma_file_text.h"
#include "datafiles/writer_reports.h"
#include "report/analyse.h"
#include "report/session_log.h"
#include "session/link.h"
#include "session/list_columns.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

constexpr int LastAddress = 65535;

// The memory is read in blocks of this many bytes.
constexpr int BlockSize = 512;

int BlockStart(const LocationSession& ses) { return BlockSize * ses.TransferCount; }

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

// The memory image the session downloaded.
const std::string& MemoryOf(const StepScope& s) { return s.ctx.MemoryText.at(static_cast<std::size_t>(s.ses.SocketIndex)); }

using MemoryWriter = WriterResult (*)(ImageBytes, ScanState&, const Location&, const WriterSetup&);

// Calls a memory writer again while it finds days, within its time and file limits, all in one pass;
// returns the number of files written. Each written day goes to onDay with its totals and date text.
template <typename OnDay>
int WriteFilesFromMemory(StepScope& s, MemoryWriter writer, double seconds, int column, OnDay onDay) {
    s.ses.scan.ScanBeforePointer = false;
    const double t0 = s.now();
    int files = 0;
    int result = 1;
    while (result > 0 && s.now() < t0 + seconds && files < 50) {
        // The bytes are looked up for each call: reporting lets events run.
        const WriterResult written = writer(BytesOf(MemoryOf(s)), s.ses.scan, s.loc, WriterSetupOf(s.ctx));
        result = TakeWriterResult(s, written);
        if (result != 1) continue;
        onDay(written.totals, written.dateText);
        ++files;
        s.column(column, std::to_string(files));
    }
    return files;
}

}  // namespace

void StepAskBlock(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    const int start = BlockStart(s.ses);
    const int end = start + BlockSize - 1;
    if (end > LastAddress) {
        // A memory size past the address range: the last addressable block ends the download.
        s.ses.Retries = 0;
        s.goTo(32);
        return;
    }
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadMemory, 0, 0, end % 256, end / 256, start % 256, start / 256)) s.goTo(31);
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

void StepReceiveBlock(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    const std::size_t length = BlockSize + 3;
    if (s.beforeDeadline()) {
        if (s.reply().size() != length) return;
        if (s.replyOfLength(length) && s.replyValid()) {
            if (s.ses.TransferCount < static_cast<double>(s.ses.MemSize) / BlockSize) {
                std::string& memory = ctx.MemoryText.at(static_cast<std::size_t>(s.ses.SocketIndex));
                memory.append(s.reply(), 2, static_cast<std::size_t>(BlockSize));
                s.reply().clear();
                s.ses.TransferCount += 1;
                if (ctx.platform.events) ctx.platform.events->processEvents();
                s.ses.Retries = 0;
                s.column(Column::BufCnt, std::to_string(memory.size()));
                s.goTo(30);
            } else {
                s.ses.Retries = 0;
                s.goTo(32);
            }
            return;
        }
        if (s.ses.Retries < 5) {
            s.ses.Retries += 1;
            s.goTo(30);
        } else {
            s.fail();
            s.ses.Retries = 0;
            s.reply().clear();
        }
        return;
    }
    if (s.ses.Retries < 2) {
        s.ses.Retries += 1;
        s.goTo(30);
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

void StepAskPointer(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadMemory, 0, 0, 1, 0, 0, 0)) s.goTo(33);
        return;
    }
    s.fail();
    s.failureLines(" ask pointer for today failed! (", " ask pointer for today failed! ");
}

void StepReceivePointer(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.reply().size() != 5) return;
        if (s.replyOfLength(5) && s.replyValid()) {
            s.ses.scan.TodayPointer = 256 * s.replyByte(3) + s.replyByte(4);
            s.ses.scan.ScanStart = s.ses.scan.TodayPointer;
            s.ses.Retries = 0;
            s.goTo(34);
        } else if (s.ses.Retries < 2) {
            s.ses.Retries += 1;
            s.goTo(32);
        } else {
            s.fail();
            s.ses.Retries = 0;
            s.reply().clear();
        }
        return;
    }
    s.fail();
    s.ses.Retries = 0;
    s.reply().clear();
    s.failureLines(" receiving pointer for today failed (", " receiving pointer for today failed");
}

void StepDayFilesFromMemory(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    s.ses.SaveFailed = false;
    const int files = WriteFilesFromMemory(
        s, WriteDayFileFromMemory, 100, Column::DF, [&](const ColumnTotals& totals, const std::string& dateText) {
            if (const auto day = DayOfDateText(dateText)) CheckZeroCounts(ctx, location, *day, dateText, totals);
        });
    if (s.loc.MAFILE == "1") {
        s.goTo(35);
        return;
    }
    s.column(Column::MA, "nvt");
    if (files >= 1) {
        s.endAfterSaving();
        return;
    }
    s.fail();
    s.failureLines(" Saving DF files failed (", " Saving DF files failed");
}

void StepMaFilesFromMemory(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    const int files = WriteFilesFromMemory(
        s, WriteMaFileFromMemory, 15, Column::MA, [](const ColumnTotals&, const std::string&) {});
    if (files >= 1) {
        s.endAfterSaving();
        return;
    }
    s.fail();
    s.failureLines(" Saving MA files failed (", " Saving MA files failed");
}

}  // namespace tellaris
