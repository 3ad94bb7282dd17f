#include <chrono>
#include <optional>
#include <vector>

#include "datafiles/count_writers.h"
#include "datafiles/newest_days.h"
#include "datafiles/memory_days.h"
#include "datafiles/save_count_file.h"
#include "session/writer_reports.h"
#include "session/archive_saved_days.h"
#include "report/analyse.h"
#include "report/session_log.h"
#include "session/link.h"
#include "core/calendar_day.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

constexpr int LastAddress = 65535;

// The memory is read in blocks of this many bytes.
constexpr int BlockSize = 512;

int BlockStart(const LocationSession& ses) { return BlockSize * ses.NextBlock; }

// Reports the SaveError lines of the session's done batch and keeps its outcome for the session's end.
void TakeSaveOutcome(StepScope& s) {
    TakeWriterResult(s, HeldCountFilesResult(s.ses.saving->failures()));
    s.ses.saving.reset();
}

// The memory image the session downloaded.
const std::string& MemoryOf(StepScope& s) { return s.connection().MemoryText; }

using MemoryWriter = WriterResult (*)(ImageBytes, ScanState&, const Location&, const WriterSetup&, HeldSaves&);

// Calls a memory writer again while it finds days, within its time and file limits, all in one pass,
// and counts the files written. Each written day goes to onDay with its totals and calendar day. The files of
// all the days are handed over to be saved together, so that one flush serves them all; what could not be
// saved is reported when the step takes their ticket, in the order of the files.
// A memory that holds more days than the file limit gives the files of the days ChooseMemoryDays picks;
// the DF files' choice says how many days the logger still holds that are not on file.
template <typename OnDay>
void WriteFilesFromMemory(StepScope& s, MemoryWriter writer, const std::string& kind, double seconds, Column column,
                          OnDay onDay) {
    // Each kind of file is a run of searches from the pointer, so the MA files are of the DF files' days.
    s.ses.scan.ScanStart = s.ses.scan.TodayPointer;
    s.ses.scan.ScanBeforePointer = false;
    const MemoryDayChoice choice =
        ChooseMemoryDays(BytesOf(MemoryOf(s)), s.ses.scan, s.loc, WriterSetupOf(s.ctx), kind);
    const std::vector<ScanState>& newest = choice.starts;
    if (kind == "DF" && s.ses.downloaded) s.ses.downloaded->notOnFile = choice.notOnFile;
    const double t0 = s.now();
    HeldSaves held;
    int files = 0;
    int result = 1;
    for (std::size_t call = 0; result > 0 && s.now() < t0 + seconds && files < MemoryFileLimit; ++call) {
        if (call < newest.size()) s.ses.scan = newest[call];
        // The bytes are looked up for each call: reporting lets events run.
        const WriterResult written = writer(BytesOf(MemoryOf(s)), s.ses.scan, s.loc, WriterSetupOf(s.ctx), held);
        result = TakeWriterResult(s, written);
        if (result != 1) continue;
        if (written.day) onDay(written.totals, *written.day);
        ++files;
        s.column(column, Cell::number(files));
    }
    s.ses.FilesWritten = static_cast<std::int16_t>(files);
    s.ses.saving = s.ctx.platform.saves->submit(std::move(held));
}

// Writes the step's files at its first visit; true once they are saved, their outcome taken (onSaved
// sees their ticket first). Until then the step stays where it is, and the other sessions go on.
template <typename OnDay, typename OnSaved>
bool FilesFromMemorySaved(StepScope& s, MemoryWriter writer, const std::string& kind, double seconds, Column column,
                          OnDay onDay, OnSaved onSaved) {
    if (!s.ses.saving) WriteFilesFromMemory(s, writer, kind, seconds, column, onDay);
    if (!s.ses.saving->done()) return false;
    onSaved(*s.ses.saving);
    TakeSaveOutcome(s);
    return true;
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
        if (s.send(Command::ReadMemory, 0, 0, end % 256, end / 256, start % 256, start / 256))
            s.goTo(Step::ReceiveBlock);
        return;
    }
    s.failUnlogged(AskBlockReason(start));
    if (ctx.run.Round == 2) {
        const std::string text = ReasonText(s.ses.failure.reason);
        WriteLog(ctx, s.loc.NAME + "-" + s.loc.LOCATIONCODE + " " + text + " (" + std::to_string(ctx.run.Round) + ")",
                 LogKind::Stamped);
        WriteAnalyse(ctx, s.loc.NAME + " - " + s.loc.LOCATIONCODE + " " + text, AnalyseKind::Stamped, location,
                     Counted::Yes);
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
                ctx.platform.events->processEvents();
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
            s.failUnlogged(ReasonKind::BlockDamaged);
            s.ses.Retries = 0;
            s.reply().clear();
        }
        return;
    }
    if (s.retry(RetryLimits::Block.noReply)) {
        s.goTo(Step::AskBlock);
        return;
    }
    s.failUnlogged(ReasonKind::ReceiveBlock);
    s.ses.Retries = 0;
    s.reply().clear();
    if (ctx.run.Round == 2) {
        const std::string start = std::to_string(BlockStart(s.ses));
        WriteLog(ctx,
                 s.loc.NAME + " - " + s.loc.LOCATIONCODE + " receiving datablock with startaddress " + start +
                     " failed (" + std::to_string(ctx.run.Round) + ")",
                 LogKind::Stamped);
        WriteAnalyse(
            ctx,
            s.loc.NAME + " - " + s.loc.LOCATIONCODE + " receiving datablock with startaddress " + start + " failed",
            AnalyseKind::Stamped, location, Counted::Yes);
    }
}

void StepAskPointer(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadMemory, 0, 0, 1, 0, 0, 0)) s.goTo(Step::ReceivePointer);
        return;
    }
    s.fail(ReasonKind::AskPointer);
}

void StepReceivePointer(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        const ReplyState reply = s.replyState(5);
        if (reply == ReplyState::Incomplete) return;
        if (reply == ReplyState::Sound) {
            s.ses.scan.TodayPointer = ReplyWord(s.reply());
            s.ses.scan.ScanStart = s.ses.scan.TodayPointer;
            s.ses.Retries = 0;
            s.goTo(Step::DayFilesFromMemory);
        } else if (s.retry(reply == ReplyState::Damaged ? RetryLimits::Pointer.damaged : RetryLimits::Pointer.notFF)) {
            s.goTo(Step::AskPointer);
        } else {
            s.failUnlogged(ReasonKind::PointerDamaged);
            s.ses.Retries = 0;
            s.reply().clear();
        }
        return;
    }
    s.ses.Retries = 0;
    s.reply().clear();
    s.fail(ReasonKind::ReceivePointer);
}

void StepDayFilesFromMemory(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (!s.ses.saving) {
        s.ses.SaveFailed = false;
        s.ses.downloaded = DaysInMemory(BytesOf(MemoryOf(s)), s.ses.scan, ctx.platform.clock->now());
    }
    const bool saved = FilesFromMemorySaved(
        s, WriteDayFileFromMemory, "DF", 100, Column::DF,
        [&](const ColumnTotals& totals, const std::chrono::year_month_day& day) {
            CheckZeroCounts(ctx, location, StartOfDay(day), ShortDayText(day), totals);
        },
        [&](const SaveTicket& batch) { ArchiveSavedDayFiles(ctx, location, batch); });
    if (!saved) return;
    if (s.loc.MAFILE == "1") {
        s.goTo(Step::MaFilesFromMemory);
        return;
    }
    s.column(Column::MA, Cell::Kind::NotApplicable);
    if (s.ses.FilesWritten >= 1) {
        s.endAfterSaving();
        return;
    }
    s.fail(ReasonKind::SaveDayFiles);
}

void StepMaFilesFromMemory(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (!FilesFromMemorySaved(
            s, WriteMaFileFromMemory, "MA", 15, Column::MA,
            [](const ColumnTotals&, const std::chrono::year_month_day&) {}, [](const SaveTicket&) {}))
        return;
    if (s.ses.FilesWritten >= 1) {
        s.endAfterSaving();
        return;
    }
    s.fail(ReasonKind::SaveMaFiles);
}

void TakeLeftSaveOutcomes(const RunContext& ctx) {
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        StepScope s(ctx, j);
        if (s.ses.saving && s.ses.saving->done()) TakeSaveOutcome(s);
        if (!s.ses.Active || !s.ses.SaveFailed) continue;
        // A session stopped after a file of it was lost fails, as its own end would have failed it; one
        // stopped with every file saved so far stays stopped. One whose lost files had failed it already
        // is finished as its next visit would have.
        const Step step = s.ses.step;
        const bool going = step != Step::Waiting && step != Step::Failed && step != Step::Succeeded &&
                           step != Step::Finished && !InCoolDown(step);
        if (going) {
            s.fail(ReasonKind::SaveFiles);
        } else if (step != Step::Failed) {
            continue;
        }
        SessionFailed(ctx, j);
    }
}

}  // namespace tellaris
