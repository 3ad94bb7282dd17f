#include "console/metrics_file.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "console/unix_time.h"
#include "console/utf8_text.h"
#include "status/verdict.h"

namespace tellaris {

namespace {

// A label value as the format quotes it: backslash, double quote and line end escaped.
std::string LabelValue(const std::string& text) {
    std::string quoted;
    // Going byte by byte is enough: the three escaped characters are ASCII and do not occur inside
    // a multi-byte UTF-8 character.
    for (const char c : Utf8Text(text)) {
        if (c == '\\') {
            quoted += "\\\\";
        } else if (c == '"') {
            quoted += "\\\"";
        } else if (c == '\n') {
            quoted += "\\n";
        } else {
            quoted += c;
        }
    }
    return quoted;
}

std::string Number(double value) {
    // Fifteen significant digits keep a time in seconds whole: 1800000000 is written as such,
    // where a plain %g would give 1.8e+09. The longest result, with sign, point and exponent, fits
    // well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// One metric: its HELP and TYPE lines, then a sample for each series added.
class Family {
public:
    // The header goes out even when no sample follows, so a metric without values still appears
    // with its type.
    Family(std::ostream& out, const std::string& name, const std::string& help) : out_(out), name_(name) {
        out_ << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " gauge\n";
    }
    void sample(double value, const std::string& labels = "") {
        out_ << name_ << (labels.empty() ? "" : "{" + labels + "}") << ' ' << Number(value) << '\n';
    }

private:
    std::ostream& out_;
    const std::string name_;
};

const char* FateLabel(MissingDayFate fate) {
    switch (fate) {
        case MissingDayFate::StillInLogger: return "still_in_logger";
        case MissingDayFate::Lost: return "lost";
        case MissingDayFate::Unknown: break;
    }
    return "unknown";
}

std::string LocationLabels(const LocationStatus& l) {
    return "location=\"" + LabelValue(l.code) + "\",name=\"" + LabelValue(l.name) + "\"";
}

}  // namespace

std::string MetricsText(const NightStatus& status, const RunFigures& run) {
    std::ostringstream out;
    const RunCounts counts = CountsOf(run.summary);
    Family(out, "tellaris_run_start_timestamp_seconds", "When the last run started, in seconds since 1970.")
        .sample(static_cast<double>(UnixSeconds(run.start)));
    Family(out, "tellaris_run_duration_seconds", "How long the last run took.").sample(run.durationSeconds);
    Family(out, "tellaris_run_locations_called", "Locations the last run was to call.").sample(counts.toCall);
    Family(out, "tellaris_run_locations_ok", "Locations of the last run that ended OK.").sample(counts.ok);
    Family(out, "tellaris_run_locations_ok_still_late",
           "Locations of the last run that ended OK but still have nothing from yesterday or later.")
        .sample(counts.okStillLate);
    Family(out, "tellaris_run_locations_left_out", "Locations of the book the last run never called.")
        .sample(run.leftOut);
    Family(out, "tellaris_run_locations_failed", "Locations of the last run whose last session failed.")
        .sample(counts.failed);
    Family(out, "tellaris_run_locations_stopped",
           "Locations of the last run that it ended before their session ended or began.")
        .sample(counts.stopped);
    Family(out, "tellaris_run_exit_status", "The exit status of the last run of tellaris-cli.").sample(run.exitCode);

    const std::int64_t now = UnixSeconds(status.today);
    // A location left out may share its code with the one called: its series would repeat that one's.
    std::vector<const LocationStatus*> callable;
    for (const LocationStatus& l : status.locations) {
        if (l.leftOut.empty()) callable.push_back(&l);
    }
    Family never(out, "tellaris_location_never_called",
                 "1 for a location of the book that every run leaves out, by its place in the book.");
    for (const LocationStatus& l : status.locations) {
        if (!l.leftOut.empty()) never.sample(1, LocationLabels(l) + ",row=\"" + std::to_string(l.row) + "\"");
    }
    Family stillLate(out, "tellaris_location_ok_still_late",
                     "1 when a location's last call ended OK but it still has nothing from yesterday or later.");
    for (const LocationStatus* l : callable)
        stillLate.sample(VerdictOf(*l, &run) == Verdict::OkStillLate ? 1 : 0, LocationLabels(*l));
    Family late(out, "tellaris_location_late",
                "1 when a location with AUTOSTART 1 has nothing from yesterday or later.");
    for (const LocationStatus* l : callable) late.sample(l->late ? 1 : 0, LocationLabels(*l));
    Family age(out, "tellaris_location_newest_day_age_seconds",
               "Time since the start of the newest day on file in the backup folder.");
    for (const LocationStatus* p : callable) {
        const LocationStatus& l = *p;
        if (l.history.newest)
            age.sample(static_cast<double>(now - UnixSecondsOfDay(*l.history.newest)), LocationLabels(l));
    }
    // Only where a folder cannot be read, so that the file of a sound fleet stays as it was.
    if (status.folderUnreadableCount() > 0) {
        Family unreadable(out, "tellaris_location_backup_folder_unreadable",
                          "1 for a location whose backup folder cannot be read: its days on file are not known.");
        for (const LocationStatus* l : callable) {
            if (l->folderUnreadable()) unreadable.sample(1, LocationLabels(*l));
        }
    }
    Family missing(out, "tellaris_location_missing_day_files",
                   "Days of the last 14 before today without a DF file in the backup folder, by whether the logger "
                   "still holds them.");
    for (const LocationStatus* p : callable) {
        const LocationStatus& l = *p;
        if (l.folderUnreadable()) continue;  // its missing days are not known
        for (const MissingDayFate fate :
             {MissingDayFate::StillInLogger, MissingDayFate::Lost, MissingDayFate::Unknown}) {
            const auto count = std::count_if(l.history.missing.begin(), l.history.missing.end(),
                                             [&](const auto& day) { return l.fateOf(day) == fate; });
            missing.sample(static_cast<double>(count), LocationLabels(l) + ",state=\"" + FateLabel(fate) + "\"");
        }
    }
    Family success(out, "tellaris_location_last_success_timestamp_seconds",
                   "When the location's last session that ended OK ended, in seconds since 1970.");
    for (const LocationStatus* p : callable) {
        const LocationStatus& l = *p;
        if (l.record() && l.record()->successAt)
            success.sample(static_cast<double>(UnixSeconds(*l.record()->successAt)), LocationLabels(l));
    }
    Family attempt(out, "tellaris_location_last_attempt_timestamp_seconds",
                   "When the location's last session ended, in seconds since 1970.");
    for (const LocationStatus* p : callable) {
        const LocationStatus& l = *p;
        if (l.record()) attempt.sample(static_cast<double>(UnixSeconds(l.record()->attemptAt)), LocationLabels(l));
    }
    Family outcome(out, "tellaris_location_last_outcome",
                   "1 for the outcome of the location's last call (in this run, else as its record has it), 0 for "
                   "the others.");
    for (const LocationStatus* p : callable) {
        const LocationStatus& l = *p;
        const CalledLocation* called = run.find(l.row);
        const std::string last = called       ? OutcomeWord(called->state)
                                 : l.record() ? (l.record()->attemptOk ? "ok" : "failed")
                                              : "";
        if (last.empty()) continue;
        for (const char* word : {"ok", "failed", "stopped"})
            outcome.sample(last == word ? 1 : 0, LocationLabels(l) + ",outcome=\"" + word + "\"");
    }
    return out.str();
}

}  // namespace tellaris
