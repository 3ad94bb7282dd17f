#include <cmath>

#include "core/text.h"
#include "datafiles/count_writers.h"
#include "session/writer_reports.h"
#include "report/analyse.h"
#include "session/link.h"
#include "session/own_pause.h"
#include "core/list_cell.h"
#include "session/archive_saved_days.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

// Time the logger is given after a damaged reply of today's counts before it is asked again.
constexpr double ReaskPauseSeconds = 0.1;

int Minutes(int hour, int minute) { return hour * 60 + minute; }

// The number of intervals the day's span holds, rounded halves to even. A full day (00:00 to 23:59) counts
// whole intervals only, as a day record's header does, at every interval length.
long long ExpectedIntervalCount(int spanMinutes, int intervalMinutes) {
    const int interval = intervalMinutes > 59 ? 60 : intervalMinutes;
    if (spanMinutes == Minutes(23, 59)) return spanMinutes / interval;
    return static_cast<long long>(std::nearbyint(static_cast<double>(spanMinutes) / interval));
}

// Accepts a today-size reply: the header fields and whether its count fits the time span.
void TakeTodaySize(StepScope& s) {
    const TodaySize size = DecodeTodaySize(s.reply());
    const int n = size.count;
    const int interval = size.intervalMinutes;
    s.ses.TodayStart = TwoDigits(size.startHour) + ":" + TwoDigits(size.startMinute);
    s.ses.TodayEnd = TwoDigits(size.endHour) + ":" + TwoDigits(size.endMinute);
    s.ses.TodayIntervalMinutes = static_cast<std::int16_t>(interval);
    s.ses.TodayReplyLength = TodayDataLength(n);
    s.ses.TodayIntervals = static_cast<std::int16_t>(s.ses.TodayEnd == "23:59" ? n + 1 : n);
    const int span = Minutes(size.endHour, size.endMinute) - Minutes(size.startHour, size.startMinute);
    if (interval == 0) {
        // No interval length: the size cannot be checked, so only this session fails.
        s.column(Column::BufCnt, Cell::Kind::Dash);
        s.failUnlogged(ReasonKind::TodayWithoutInterval);
    } else if (n == ExpectedIntervalCount(span, interval)) {
        s.ses.step = Step::AskTodayData;
    } else {
        s.column(Column::BufCnt, Cell::sizeMismatch(n));
        s.failUnlogged(ReasonKind::TodaySizeMisfit);
    }
    s.ses.Deadline = s.now() + s.ctx.settings.RXTIMEOUT;
    s.ses.Retries = 0;
}

// Today's counts as the writers take them: the reply of step 20 with the fields of step 18.
TodayData TodayDataOf(StepScope& s) {
    return {BytesOf(s.reply()), s.ses.TodayStart, s.ses.TodayIntervals, s.ses.TodayIntervalMinutes};
}

}  // namespace

void StepAskTodaySize(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadTodaySize, 0, 0, 0, 0, 0, 0)) s.goTo(Step::CheckTodaySize);
        return;
    }
    s.fail(ReasonKind::AskTodaySize);
}

void StepCheckTodaySize(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        const ReplyState reply = s.replyState(13);
        if (reply == ReplyState::Incomplete) return;
        if (reply == ReplyState::Sound) {
            TakeTodaySize(s);
            return;
        }
        if (s.retry(reply == ReplyState::Damaged ? RetryLimits::TodaySize.damaged : RetryLimits::TodaySize.notFF)) {
            s.reply().clear();
            s.goTo(Step::AskTodaySize);
        } else {
            s.failUnlogged(ReasonKind::TodaySizeDamaged);
            s.column(Column::BufCnt, Cell::Kind::Dash);
        }
        return;
    }
    s.ses.Retries = 0;
    s.fail(ReasonKind::ReceiveTodaySize);
}

void StepAskTodayData(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.now() < PauseEnd(s.ses, ctx.settings.RXTIMEOUT)) return;  // the pause before asking again
        s.reply().clear();
        if (s.send(Command::ReadTodayData, 0, 0, 0, 0, 0, 0)) s.goTo(Step::ReceiveTodayData, 2);
        return;
    }
    s.column(Column::BufCnt, Cell::Kind::Dash);
    s.fail(ReasonKind::AskTodayData);
}

void StepReceiveTodayData(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        const std::size_t length = s.reply().size();
        s.column(Column::Response, Cell::number(length));
        const ReplyState reply = s.replyState(static_cast<std::size_t>(s.ses.TodayReplyLength));
        if (reply == ReplyState::Incomplete) return;
        if (reply == ReplyState::Sound) {
            s.column(Column::BufCnt, Cell::number(length));
            s.ses.Retries = 0;
            s.goTo(Step::DayFileToday);
            return;
        }
        s.ses.Deadline = s.now() + ctx.settings.RXTIMEOUT;
        if (s.retry(reply == ReplyState::Damaged ? RetryLimits::TodayData.damaged : RetryLimits::TodayData.notFF)) {
            s.reply().clear();
            // The logger gets a tenth of a second before it is asked again. Step 19 waits it out: a
            // wait here would stop every other session too, and a few dozen of them would miss their
            // deadlines.
            s.ses.step = Step::AskTodayData;
            s.ses.Deadline += ReaskPauseSeconds;
        } else {
            s.failUnlogged(ReasonKind::TodayDataDamaged);
        }
        return;
    }
    s.ses.Retries = 0;
    s.fail(ReasonKind::ReceiveTodayData);
}

void StepDayFileToday(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    s.ses.SaveFailed = false;
    const WriterResult written = WriteDayFileToday(TodayDataOf(s), s.loc, WriterSetupOf(ctx));
    const int result = TakeWriterResult(s, written);
    const LocalDateTime today = ctx.platform.clock->now();
    CheckZeroCounts(ctx, location, today, DateText(today), written.totals);
    if (result == 1) ArchiveDayFileOfToday(ctx, location, today);
    s.column(Column::DF, Cell::number(result));
    if (s.loc.MAFILE == "1") {
        s.goTo(Step::MaFileToday);
        return;
    }
    s.column(Column::MA, Cell::Kind::NotApplicable);
    if (result == 1) {
        s.endAfterSaving();
        return;
    }
    s.fail(ReasonKind::MakeDayFileToday);
}

void StepMaFileToday(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    const int result = TakeWriterResult(s, WriteMaFileToday(TodayDataOf(s), s.loc, WriterSetupOf(ctx)));
    s.column(Column::MA, Cell::number(result));
    if (result == 1) {
        s.endAfterSaving();
        return;
    }
    s.fail(ReasonKind::MakeMaFileToday);
}

}  // namespace tellaris
