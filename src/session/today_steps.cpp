#include <cmath>

#include "core/text.h"
#include "datafiles/count_writers.h"
#include "datafiles/writer_reports.h"
#include "report/analyse.h"
#include "session/link.h"
#include "session/list_columns.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

// Time the logger is given after a damaged reply of today's counts before it is asked again.
constexpr double ReaskPauseSeconds = 0.1;

int Minutes(int hour, int minute) { return hour * 60 + minute; }

// The number of intervals the day's span holds, rounded halves to even; a full day counts one less.
long long ExpectedIntervalCount(int spanMinutes, int intervalMinutes) {
    const int interval = intervalMinutes > 59 ? 60 : intervalMinutes;
    long long c = static_cast<long long>(std::nearbyint(static_cast<double>(spanMinutes) / interval));
    if (spanMinutes == Minutes(23, 59) && (c == 48 || c == 96)) c -= 1;
    return c;
}

// Accepts a today-size reply: the header fields and whether its count fits the time span.
void TakeTodaySize(StepScope& s) {
    const int n = s.replyByte(10) + (s.replyByte(12) > 15 ? 256 : 0);
    const int startHour = s.replyByte(6), startMinute = s.replyByte(7);
    const int endHour = s.replyByte(8), endMinute = s.replyByte(9);
    const int interval = s.replyByte(11);
    s.ses.TodayStart = TwoDigits(startHour) + ":" + TwoDigits(startMinute);
    s.ses.TodayEnd = TwoDigits(endHour) + ":" + TwoDigits(endMinute);
    s.ses.TodayIntervalMinutes = static_cast<std::int16_t>(interval);
    s.ses.TransferCount = static_cast<std::int16_t>(16 * n + 20);
    s.ses.TodayIntervals = static_cast<std::int16_t>(s.ses.TodayEnd == "23:59" ? n + 1 : n);
    if (interval == 0) {
        // No interval length: the size cannot be checked, so only this session fails.
        s.column(Column::BufCnt, "-");
        s.fail();
    } else if (n == ExpectedIntervalCount(Minutes(endHour, endMinute) - Minutes(startHour, startMinute), interval)) {
        s.ses.Step = 19;
    } else {
        s.column(Column::BufCnt, "[S" + std::to_string(n) + "]");
        s.fail();
    }
    s.ses.Deadline = s.now() + s.ctx.settings.RXTIMEOUT;
    s.ses.Retries = 0;
}

// Today's counts as the writers take them: the reply of step 20 with the fields of step 18.
TodayData TodayDataOf(StepScope& s) {
    return {BytesOf(s.reply()), s.ses.TodayStart, s.ses.TodayIntervals, s.ses.TodayIntervalMinutes};
}

}  // namespace

void StepAskTodaySize(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadTodaySize, 0, 0, 0, 0, 0, 0)) s.goTo(18);
        return;
    }
    s.fail();
    s.failureLines(" ask for size TDO failed! (", " ask for size TDO failed! ");
}

void StepCheckTodaySize(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.reply().size() != 13) return;
        const bool headOk = s.replyOfLength(13);
        if (headOk && s.replyValid()) {
            TakeTodaySize(s);
            return;
        }
        if (s.ses.Retries < (headOk ? 1 : 3)) {
            s.ses.Retries += 1;
            s.reply().clear();
            s.goTo(17);
        } else {
            s.fail();
            s.column(Column::BufCnt, "-");
        }
        return;
    }
    s.fail();
    s.ses.Retries = 0;
    s.failureLines(" Receiving size for TDO failed! (", " Receiving size for TDO failed! ");
}

void StepAskTodayData(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.now() < s.ses.Deadline - ctx.settings.RXTIMEOUT) return;  // the pause before asking again
        s.reply().clear();
        if (s.send(Command::ReadTodayData, 0, 0, 0, 0, 0, 0)) s.goTo(20, 2);
        return;
    }
    s.fail();
    s.column(Column::BufCnt, "-");
    s.failureLines(" ask for TDO data failed! (", " ask for TDO data failed! ");
}

void StepReceiveTodayData(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        const std::size_t length = s.reply().size();
        s.column(Column::Response, std::to_string(length));
        if (length != static_cast<std::size_t>(s.ses.TransferCount)) return;
        if (s.replyOfLength(length) && s.replyValid()) {
            s.column(Column::BufCnt, std::to_string(length));
            s.ses.Retries = 0;
            s.goTo(21);
            return;
        }
        s.ses.Deadline = s.now() + ctx.settings.RXTIMEOUT;
        if (s.ses.Retries < 5) {
            s.ses.Retries += 1;
            s.reply().clear();
            // The logger gets a tenth of a second before it is asked again. Step 19 waits it out: a
            // wait here would stop every other session too, and a few dozen of them would miss their
            // deadlines.
            s.ses.Step = 19;
            s.ses.Deadline += ReaskPauseSeconds;
        } else {
            s.fail();
        }
        return;
    }
    s.fail();
    s.ses.Retries = 0;
    s.failureLines(" Receiving TDO data failed! (", " Receiving TDO data failed! ");
}

void StepDayFileToday(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    s.ses.SaveFailed = false;
    const WriterResult written = WriteDayFileToday(TodayDataOf(s), s.loc, WriterSetupOf(ctx));
    const int result = TakeWriterResult(s, written);
    const LocalDateTime today = ctx.platform.clock->now();
    CheckZeroCounts(ctx, location, today, DateText(today), written.totals);
    s.column(Column::DF, std::to_string(result));
    if (s.loc.MAFILE == "1") {
        s.goTo(22);
        return;
    }
    s.column(Column::MA, "nvt");
    if (result == 1) {
        s.endAfterSaving();
        return;
    }
    s.fail();
    s.failureLines(" Make DF-TDO file failed! (", " Make DF-TDO file failed! ");
}

void StepMaFileToday(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    const int result = TakeWriterResult(s, WriteMaFileToday(TodayDataOf(s), s.loc, WriterSetupOf(ctx)));
    s.column(Column::MA, std::to_string(result));
    if (result == 1) {
        s.endAfterSaving();
        return;
    }
    s.fail();
    s.failureLines(" Make MA-TDO file failed! (", " Make MA-TDO file failed! ");
}

}  // namespace tellaris
