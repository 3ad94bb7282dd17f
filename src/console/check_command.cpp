/*
 * Checks the configuration without making a run and prints what it finds. RunCheck reads the two
 * ini files into a ConfigurationCheck, then reports on the mail time-outs, the mail password and
 * the archive, and calls the loggers when --reach is given. The helpers print their own lines, and
 * three of them return whether their part was good. RunCheck combines these results only at the
 * end, so an early problem does not hide the later reports.
 */
#include "console/check_command.h"

#include <algorithm>
#include <cstdlib>

#include "console/mail_password_check.h"
#include "core/text.h"
#include "platform/mail_time_outs.h"
#include "platform/posix/open_file_limit.h"
#include "platform/real/count_archive_maker.h"
#include "session/reach_locations.h"
#include "startup/check_configuration.h"
#include "status/auto_start.h"

namespace tellaris {

namespace {

// The locations a run would call: AUTOSTART 1 (the console always runs as an auto-start), IP number and port.
std::vector<int> LocationsToReach(const Program& ctx) {
    // Row numbers start at 1, as in the table; ReachLocations takes them in this form and returns
    // them in its outcomes.
    std::vector<int> rows;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        const Location& loc = ctx.table.locations[static_cast<std::size_t>(j)];
        if (AutoStarts(loc) && !loc.IPNUMBER.empty() && !loc.PORTNUMBER.empty()) rows.push_back(j);
    }
    return rows;
}

// Reaches the loggers and prints one line for each; true when every one answered with its own code.
bool Reach(Program& ctx, const ConfigurationCheck& check, std::ostream& out) {
    // The check keeps its results apart from the context, but ReachLocations works on the context,
    // so settings and locations are copied over first.
    ctx.settings = check.settings;
    // Limited to MaxLocations before the copy and before the narrowing to 16 bits below.
    const std::size_t count = std::min<std::size_t>(check.locations.size(), MaxLocations);
    // The check counts from 0 and the table from 1, so check.locations[0] lands in row 1.
    for (std::size_t k = 0; k < count; ++k) ctx.table.locations[k + 1] = check.locations[k].location;
    ctx.table.LocationCount = static_cast<std::int16_t>(count);

    const std::vector<int> rows = LocationsToReach(ctx);
    out << "Calling " << Plural(rows.size(), "location") << " with AUTOSTART 1:" << std::endl;
    std::size_t good = 0;
    for (const ReachOutcome& outcome : ReachLocations(ctx, rows)) {
        const Location& loc = ctx.table.location(outcome.location);
        std::string line = "location " + std::to_string(outcome.location) + " (" + loc.NAME + " [" + loc.LOCATIONCODE +
                           "]) at " + loc.IPNUMBER + ":" + loc.PORTNUMBER + ": ";
        // The order of the tests matters: a logger that was never called, or whose answer was
        // damaged, must be reported as such before the plain "no answer" case. A code that did
        // arrive is still shown, since it tells which logger is on the line.
        if (!outcome.called) {
            line += "not called: " + outcome.failure;
        } else if (outcome.damaged) {
            line +=
                (outcome.code.empty() ? "answers" : "answers as " + outcome.code) + ", but damaged: " + outcome.failure;
        } else if (!outcome.answered) {
            line += outcome.code.empty() ? "no answer: " + outcome.failure
                                         : "answers as " + outcome.code + ", then no answer: " + outcome.failure;
        } else {
            line += "answers as " + outcome.code;
            if (!outcome.codeMatches) line += ", but the book says " + loc.LOCATIONCODE;
            line += "; clock " + outcome.clock + ", " + ClockOffsetText(outcome.clockAheadMinutes);
            // A logger that answers with another code is reachable but not good, so it makes the
            // check fail.
            if (outcome.codeMatches) ++good;
        }
        out << line << std::endl;
    }
    out << good << " of " << Plural(rows.size(), "logger") << " answer with their own code" << std::endl;
    // With no location to call this is 0 == 0, so an empty list counts as reached.
    return good == rows.size();
}

// The bounds of every mail of a run; false when the environment sets them with a text a run ignores.
bool ShowMailTimeOuts(std::ostream& out) {
    // Three cases: variable unset, set and parsed, set but not parsed. Only the last returns
    // false; the line printed at the end gives the values in force in each case.
    const auto text = MailTimeOutsVariableText();
    const bool set = text && ParseMailTimeOuts(*text);
    if (text && !set) {
        out << MailTimeOutsVariable << "=" << *text
            << ": not three whole numbers of seconds from 1 to 3600 (connect,reply,whole); a run uses the defaults"
            << '\n';
    }
    out << "Mail time-outs: " << MailTimeOutsText(MailTimeOutsFromEnvironment())
        << (set ? std::string(" (from ") + MailTimeOutsVariable + ")" : "") << std::endl;
    return !text || set;
}

// Reaches the count archive of ARCHIVE and looks at it, making nothing; false when a run could not use it.
bool ShowArchive(const std::string& setting, const std::string& programFolder, std::ostream& out) {
    // No archive configured is no problem, and nothing is printed about it.
    if (setting.empty()) return true;
    try {
        const std::unique_ptr<CountArchive> archive = MakeCountArchive(setting, programFolder);
        std::string state;
        // check returns the problem, if there is one, and otherwise leaves its description in
        // state.
        const auto problem = archive->check(state);
        out << "Archive " << archive->name() << ": " << (problem ? *problem + ": a run archives nothing" : state)
            << std::endl;
        return !problem;
    } catch (const std::exception& e) {
        out << e.what() << ": a run archives nothing" << std::endl;
        return false;
    }
}

}  // namespace

std::string ClockOffsetText(std::optional<long long> aheadMinutes) {
    // An empty optional and 0 are different answers: no comparison possible, and no difference.
    if (!aheadMinutes) return "not a time the PC can compare";
    if (*aheadMinutes == 0) return "in step with the PC";
    // The sign is dropped here for the division and used again in the last line to choose "ahead
    // of" or "behind".
    const auto minutes = static_cast<std::size_t>(std::llabs(*aheadMinutes));
    // Leaves the smaller unit out when it is 0, so exactly 120 minutes gives just the hours.
    const auto amount = [](std::size_t big, const char* bigWord, std::size_t small, const char* smallWord) {
        return Plural(big, bigWord) + (small ? " " + Plural(small, smallWord) : "");
    };
    // From a day on, minutes say nothing a person acts on.
    const std::string text = minutes < 60     ? Plural(minutes, "minute")
                             : minutes < 1440 ? amount(minutes / 60, "hour", minutes % 60, "minute")
                                              : amount(minutes / 1440, "day", minutes % 1440 / 60, "hour");
    return text + (*aheadMinutes > 0 ? " ahead of" : " behind") + " the PC";
}

int RunCheck(Program& ctx, const CliArguments& arguments, std::ostream& out) {
    const ConfigurationCheck check =
        CheckConfiguration(*ctx.platform.files, ctx.platform.program.programFolder, RaiseOpenFileLimit());
    for (const ConfigProblem& problem : check.problems) out << problem.message() << '\n';
    const std::string files = "Tellaris.ini and Orvelle.ini (" + Plural(check.locations.size(), "location") + ")";
    if (check.problems.empty()) {
        out << "No problems in " << files << std::endl;
    } else {
        out << Plural(check.problems.size(), "problem") << " in " << files << std::endl;
    }
    const bool timeOutsGood = ShowMailTimeOuts(out);
    // Its findings are printed only; they take no part in the exit code.
    ShowMailPassword(*ctx.platform.files, check.settings, ctx.platform.program.programFolder, out);
    const bool archiveGood = ShowArchive(check.settings.ARCHIVE, ctx.platform.program.programFolder, out);
    // Stays true without --reach, so loggers that were not called cannot make the check fail.
    bool allReached = true;
    if (arguments.has("reach")) allReached = Reach(ctx, check, out);
    return check.problems.empty() && timeOutsGood && archiveGood && allReached ? 0 : 1;
}

}  // namespace tellaris
