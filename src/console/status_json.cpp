#include "console/status_json.h"

#include <nlohmann/json.hpp>

#include "console/unix_time.h"
#include "core/calendar_day.h"
#include "core/left_out_cause.h"
#include "console/utf8_text.h"
#include "status/verdict.h"

namespace tellaris {

namespace {

using Json = nlohmann::ordered_json;

Json DayOrNull(const std::optional<std::chrono::year_month_day>& day) { return day ? Json(IsoDay(*day)) : Json(); }

Json LocationJson(const LocationStatus& l, const RunFigures* run) {
    const DeliveryHistory& h = l.history;
    Json missing = Json::array();
    for (const auto& day : h.missing) {
        const std::string state = MissingDayFateText(l.fateOf(day));
        const PartDay* part = h.partDayOf(day);
        missing.push_back({{"day", IsoDay(day)},
                           {"state", state.empty() ? Json() : Json(state)},
                           {"part_day", part ? Json{{"from", part->span.from}, {"to", part->span.to}} : Json()}});
    }
    const LastCalls* record = l.record();
    Json j = {
        {"row", l.row},
        {"code", Utf8Text(l.code)},
        {"name", Utf8Text(l.name)},
        {"autostart", l.autostart},
        {"late", l.late},
        {"state", VerdictKey(VerdictOf(l, run))},
        {"never_called", l.leftOut.empty() ? Json() : Json(Utf8Text(LeftOutText(l.leftOut)))},
        {"backup_folder", Utf8Text(l.folder)},
        {"newest_day", DayOrNull(h.newest)},
        {"nights_old", h.newest ? Json(h.ageNights) : Json()},
        {"missing_days", missing},
        {"days_after_today", h.laterDays},
        {"latest_day_after_today", DayOrNull(h.latest)},
        {"last_attempt",
         record ? Json{{"time", IsoTime(record->attemptAt)},
                       {"outcome", record->attemptOk ? "ok" : "failed"},
                       {"reason", record->reason.empty() ? Json() : Json(Utf8Text(ReasonText(record->reason)))}}
                : Json()},
        {"last_success", record && record->successAt ? Json(IsoTime(*record->successAt)) : Json()},
        {"record_problem", record ? Json() : Json(Utf8Text(l.calls.problem))},
    };
    // Only where the folder cannot be read, so that the document of a sound fleet stays as it was.
    if (!h.folderProblem.empty()) j["folder_problem"] = Utf8Text(h.folderProblem);
    if (run) {
        const CalledLocation* called = run->find(l.row);
        j["run_outcome"] = called ? Json(OutcomeWord(called->state)) : Json();
        j["run_reason"] = called && !called->reason.empty() ? Json(Utf8Text(ReasonText(called->reason))) : Json();
    }
    return j;
}

Json RunJson(const RunFigures& run) {
    const RunCounts counts = CountsOf(run.summary);
    return {
        {"start", IsoTime(run.start)},
        {"duration_seconds", run.durationSeconds},
        {"called", counts.toCall},
        {"ok", counts.ok},
        {"ok_still_late", counts.okStillLate},
        {"failed", counts.failed},
        {"stopped", counts.stopped},
        {"left_out", run.leftOut},
        {"exit_status", run.exitCode},
    };
}

}  // namespace

std::string StatusJson(const NightStatus& status, const RunFigures* run) {
    Json locations = Json::array();
    for (const LocationStatus& l : status.locations) locations.push_back(LocationJson(l, run));
    Json document = {
        {"date", IsoDay(status.today)},
        {"history_days", HistoryDays},
        {"locations", locations},
        {"summary",
         {{"locations", status.locations.size()},
          {"autostart", status.autostartCount()},
          {"late", status.lateCount()},
          {"never_called", status.leftOutCount() + static_cast<std::size_t>(status.pastTheBook)}}},
    };
    if (run) document["run"] = RunJson(*run);
    return document.dump() + "\n";
}

}  // namespace tellaris
