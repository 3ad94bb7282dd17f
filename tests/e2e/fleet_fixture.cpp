/*
 * Starts a simulated fleet, edits the ini files it leaves in home, runs the command line program
 * on that folder and turns the output into values a test can compare. startFleet has to come
 * before setting and bookValue, which rewrite files the simulator creates, and runCli follows
 * them. The simulator's date, the expected day file names and the usual faked clock of a run all
 * derive from FleetToday, so they agree with each other.
 */
#include "fleet_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text.h"
#include "datafiles/count_file_names.h"

namespace tellaris::test {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

namespace {

std::string Trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Characters, not bytes: the table pads by display width.
std::size_t CharIndexToByte(const std::string& s, std::size_t chars) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. In "aéb"
    // character 2 is b: a and é count as 0 and 1, the second byte of é is skipped, and the result
    // is byte 3.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (seen++ == chars) return i;
    }
    return s.size();
}

std::chrono::sys_days ComputerToday() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    using namespace std::chrono;
    return sys_days(year(tm.tm_year + 1900) / (tm.tm_mon + 1) / tm.tm_mday);
}

}  // namespace

std::chrono::year_month_day AwayFromComputersDate(std::chrono::year_month_day preferred) {
    using namespace std::chrono;
    const auto apart = ComputerToday() - sys_days(preferred);
    // 52 weeks are 364 days, so the weekday stays: Tuesday 10-03-2026 becomes Tuesday 11-03-2025.
    // A distance of exactly 14 days keeps preferred.
    if (apart > days(-14) && apart < days(14)) return year_month_day(sys_days(preferred) - weeks(52));
    return preferred;
}

std::string ListDate(std::chrono::year_month_day date) { return DateText(StartOfDay(date)); }

std::chrono::year_month_day FleetToday() {
    using namespace std::chrono;
    return AwayFromComputersDate(2026y / March / 10);
}

std::string FleetFileDay(int daysBefore) {
    return FileDateOf(std::chrono::year_month_day{std::chrono::sys_days(FleetToday()) - std::chrono::days(daysBefore)});
}

std::string FleetClockText() { return ListDate(FleetToday()) + "  12:00"; }

void WriteBackupDayFile(const TempDir& home, const std::string& code, std::chrono::year_month_day day) {
    home.write("backup/" + code + "/" + CountFileName("DF", FileDateOf(day), code), "\"x\"\r\n");
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string LastLine(const std::string& text) {
    // For "a\nb\n" end is 3 and the break before it is at 1, which leaves "b". Only one closing
    // break is dropped, so a blank last line gives an empty text.
    const std::size_t end = text.size() - (text.ends_with('\n') ? 1 : 0);
    const std::size_t start = text.rfind('\n', end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes behind the whole match, so "aaaa" holds "aa" twice. part must not be
    // empty, or the search would never advance.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Compares the remote side of the rows in the kernel's IPv4 table, so the row that matches is the
// calling end of a connection; a listening socket does not count. Ports are four hex digits there:
// 8080 is :1F90. State 01 means established.
bool ConnectedTo(int port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the caption
    char remote[16];
    std::snprintf(remote, sizeof remote, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, peer, state;
        fields >> slot >> local >> peer >> state;
        if (state == "01" && peer.size() > 5 && peer.substr(peer.size() - 5) == remote) return true;
    }
    return false;
}

const std::string& CliRow::operator[](const std::string& caption) const {
    // Static, because the returned reference must outlive the call. A missing column reads as
    // empty text, just like a blank cell.
    static const std::string none;
    const auto it = cells.find(caption);
    return it == cells.end() ? none : it->second;
}

std::vector<CliRow> FinalTable(const std::string& out) {
    static const char* const captions[] = {"Name",      "IP number", "Port",    "Connect", "Loc.Code",
                                           "Date/Time", "Set D/T",   "MemSize", "BufCnt",  "DF",
                                           "MA",        "Total OK",  "Response"};
    const std::vector<std::string> lines = Lines(out);
    // Stays at the number of lines while no header is found. The loop runs on after a match, so
    // the last table in the output counts.
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("    Name ", 0) == 0) header = i;
    std::vector<CliRow> rows;
    if (header == lines.size()) return rows;
    std::vector<std::pair<std::string, std::size_t>> starts;
    for (const char* caption : captions) {
        // The captions must be listed in screen order, because a cell ends where the next one
        // starts. One that the header lacks is left out.
        const auto at = lines[header].find(std::string("  ") + caption);
        if (std::string(caption) == "Name")
            starts.emplace_back(caption, 4);
        else if (at != std::string::npos)
            starts.emplace_back(caption, at + 2);
    }
    for (std::size_t i = header + 1; i < lines.size() && lines[i].rfind("[", 0) == 0; ++i) {
        CliRow row;
        row.checked = lines[i].rfind("[x]", 0) == 0;
        for (std::size_t c = 0; c < starts.size(); ++c) {
            // Header positions serve as character counts, so a two-byte é in a name does not shift
            // the cells after it. A row that ends early gives equal bounds and an empty cell.
            const std::size_t from = CharIndexToByte(lines[i], starts[c].second);
            const std::size_t to =
                c + 1 < starts.size() ? CharIndexToByte(lines[i], starts[c + 1].second) : lines[i].size();
            row.cells[starts[c].first] = from < to ? Trimmed(lines[i].substr(from, to - from)) : "";
        }
        rows.push_back(row);
    }
    return rows;
}

void FleetRun::startFleet(int loggers, const std::string& scenario, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--loggers",      std::to_string(loggers),
                                     "--write-config", home.path().string(),
                                     "--date",         IsoDay(FleetToday()),
                                     "--time",         "12:00",
                                     "--days",         "3",
                                     "--memsize",      "8192"};
    // A whole today: on the day after it, when the program runs, a part day would be no delivery.
    if (fullToday) args.push_back("--full-today");
    if (!scenario.empty()) {
        // Kept out of home, whose listing a test may compare exactly.
        output.write("scenario.json", scenario);
        args.insert(args.end(), {"--scenario", output.folder() + "scenario.json"});
    }
    // extra follows the defaults, so a test can repeat an option: --memsize 65535 then comes after
    // --memsize 8192.
    args.insert(args.end(), extra.begin(), extra.end());
    sim = std::make_unique<SimProcess>(args);
    ASSERT_TRUE(sim->ready()) << sim->failure();
    // Bounded runs: short time-outs and one round unless a test asks for more.
    setting("RXTIMEOUT", "2");
    setting("REDIAL", "1");
}

void FleetRun::setting(const std::string& key, const std::string& value) {
    std::string text = home.read("Tellaris.ini");
    // The break before the key keeps it from matching the tail of a longer key. If REDIAL=1 is to
    // become 3, only the text between the two breaks is replaced; an absent key is added at the
    // end.
    const auto at = text.find("\n" + key + "=");
    if (at == std::string::npos) {
        text += key + "=" + value + "\n";
    } else {
        const auto end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, key + "=" + value);
    }
    home.write("Tellaris.ini", text);
}

void FleetRun::bookValue(int location, const std::string& key, const std::string& value) {
    std::vector<std::string> lines = Lines(home.read("Orvelle.ini"));
    std::string text;
    int current = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Old lines of the key are dropped and the new one goes right under the section header.
        // For location 2, a TIMESYNC line under the first [LOCATION] stays, as current is 1 there,
        // and one under the second goes.
        if (line.rfind(key + "=", 0) == 0 && (location == 0 || location == current)) continue;
        text += line + "\n";
        if (line == "[LOCATION]") {
            ++current;
            if (location == 0 || location == current) text += key + "=" + value + "\n";
        }
    }
    home.write("Orvelle.ini", text);
}

namespace {

// The loader only warns about a preload library it cannot find, so without this file a program
// would run on the computer's real clock.
constexpr const char* FakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// The variable's value in this process with option added.
std::string AppendedOption(const char* variable, const std::string& option) {
    const char* now = std::getenv(variable);  // NOLINT(concurrency-mt-unsafe): read before any program starts
    // Options already set are kept: detect_leaks=0 becomes
    // detect_leaks=0:verify_asan_link_order=0. An unset or empty variable gives the option alone,
    // without a leading colon.
    return now && *now ? std::string(now) + ":" + option : option;
}

}  // namespace

std::map<std::string, std::string> UnderFakeTime(const std::string& fakeTime) {
    return {{"LD_PRELOAD", FakeTimeLibrary},
            {"FAKETIME", fakeTime},
            // A sanitizer's runtime would otherwise refuse to start after the preloaded library.
            {"ASAN_OPTIONS", AppendedOption("ASAN_OPTIONS", "verify_asan_link_order=0")}};
}

// The @ makes the faked clock start at noon and run on from there; a time without it would stand
// still.
std::map<std::string, std::string> OnTheDay(std::chrono::year_month_day day) {
    // The wall clock only: the run's own clock (the steady one) stays the system's.
    auto variables = UnderFakeTime("@" + IsoDay(day) + " 12:00:00");
    variables["FAKETIME_DONT_FAKE_MONOTONIC"] = "1";
    return variables;
}

std::map<std::string, std::string> OnTheFleetsNextDay() {
    return OnTheDay(std::chrono::year_month_day(std::chrono::sys_days(FleetToday()) + std::chrono::days(1)));
}

std::map<std::string, std::string> FleetRun::cliEnvironment() const {
    std::map<std::string, std::string> variables = environment;
    variables["TELLARIS_HOME"] = home.path().string();
    // merge keeps keys that are already present, so a FAKETIME a test put in environment wins over
    // the fleet's next day. TELLARIS_HOME is assigned above and always wins.
    if (onTheFleetsNextDay) variables.merge(OnTheFleetsNextDay());
    return variables;
}

ProgramResult FleetRun::runCli(const std::vector<std::string>& args, const std::function<void(pid_t)>& whileRunning) {
    return RunProgram(TELLARIS_CLI, args, cliEnvironment(), output.path().string(), 120, whileRunning);
}

std::vector<std::string> FleetRun::files(const std::string& folder) const {
    std::vector<std::string> names;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception. Subfolders are listed too, and the sort is needed because directory order is
    // unspecified.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(home.path() / folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tellaris::test
