// tellaris-cli against simulated loggers, one of which refuses every call: the JSON of the run and of
// --status read by a JSON parser, the metrics file read by promtool and by prometheus_client's parser,
// and the lines of standard error as the journal takes them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fakes/more/run_program.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// The run's day is a month after the fleet's today: the fleet's days are old, and the logger that
// delivers is "OK, still late".
constexpr int NightsSinceFleetToday = 30;
const std::chrono::year_month_day RunDay{std::chrono::sys_days{FleetToday()} +
                                         std::chrono::days{NightsSinceFleetToday}};

// The moment the run starts under faketime: 12:00 of its day, local time.
double RunStartSeconds() {
    std::tm local{};
    local.tm_year = YearOf(RunDay) - 1900;
    local.tm_mon = MonthOf(RunDay) - 1;
    local.tm_mday = DayOf(RunDay);
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local));
}

class CliOutputs : public FleetRun {
protected:
    void SetUp() override {
        onTheFleetsNextDay = false;
        environment = OnTheDay(RunDay);
        startFleet(2, R"({"loggers": [{}, {"refuse": true}]})");
        // Each character the metrics format escapes in a label: a double quote and a backslash.
        bookValue(2, "NAME", "East \"Bridge\" \\ 2");
    }
    // A tool's run over a file: promtool reads the metrics on standard input.
    ProgramResult shell(const std::string& command) {
        return RunProgram("/bin/sh", {"-c", command}, {}, tools.path().string());
    }
    TempDir tools;
};

TEST_F(CliOutputs, TheRunEndsWithItsJsonAndWritesAMetricsFileThatTheRealParsersRead) {
    const std::string metrics = home.folder() + "textfile/tellaris.prom";
    fs::create_directories(home.path() / "textfile");
    home.write("textfile/tellaris.prom", "an old file that the run replaces\n");
    const ProgramResult r = runCli({"--json", "--metrics", metrics});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;

    const nlohmann::json doc = nlohmann::json::parse(LastLine(r.out));
    const nlohmann::json& run = doc["run"];
    EXPECT_EQ(run["called"], 2);
    EXPECT_EQ(run["ok"], 0);
    EXPECT_EQ(run["ok_still_late"], 1);
    EXPECT_EQ(run["left_out"], 0);
    EXPECT_EQ(run["failed"], 1);
    EXPECT_EQ(run["stopped"], 0);
    EXPECT_EQ(run["exit_status"], 1);
    EXPECT_GE(run["duration_seconds"].get<double>(), 0.0);
    const auto& locations = doc["locations"];
    ASSERT_EQ(locations.size(), 2u);
    // The fleet's loggers hold their today whole, so it is the newest day delivered.
    const std::string newestDay = IsoDay(FleetToday());
    const long newestNights = NightsSinceFleetToday;
    EXPECT_EQ(locations[0]["code"], "101");
    EXPECT_EQ(locations[0]["run_outcome"], "ok");
    EXPECT_EQ(locations[0]["state"], "ok_still_late");
    EXPECT_EQ(locations[1]["state"], "late");
    EXPECT_TRUE(locations[0]["run_reason"].is_null());
    EXPECT_EQ(locations[0]["newest_day"], newestDay);
    EXPECT_EQ(locations[0]["nights_old"], newestNights);
    EXPECT_EQ(locations[1]["name"], "East \"Bridge\" \\ 2");
    EXPECT_EQ(locations[1]["run_outcome"], "failed");
    EXPECT_FALSE(locations[1]["run_reason"].get<std::string>().empty());
    EXPECT_TRUE(locations[1]["newest_day"].is_null());
    // Each session's end is on record: the last attempt, its reason, the last success.
    EXPECT_EQ(locations[0]["last_attempt"]["outcome"], "ok");
    EXPECT_TRUE(locations[0]["last_attempt"]["reason"].is_null());
    EXPECT_EQ(locations[0]["last_success"], locations[0]["last_attempt"]["time"]);
    EXPECT_EQ(locations[1]["last_attempt"]["outcome"], "failed");
    EXPECT_EQ(locations[1]["last_attempt"]["reason"], locations[1]["run_reason"]);
    EXPECT_TRUE(locations[1]["last_success"].is_null());
    EXPECT_TRUE(locations[1]["record_problem"].is_null());
    // Without a download on record nobody knows whether the logger still holds a missing day.
    for (const auto& day : locations[1]["missing_days"]) EXPECT_TRUE(day["state"].is_null()) << day;

    // Written in one step: no second file beside it, whatever its temporary name was.
    EXPECT_EQ(files("textfile"), std::vector<std::string>{"tellaris.prom"});
    const ProgramResult lint = shell("/usr/bin/promtool check metrics < '" + metrics + "'");
    EXPECT_EQ(lint.exitCode, 0) << lint.out << lint.err;
    EXPECT_EQ(lint.out + lint.err, "");

    const ProgramResult parsed = shell("/usr/bin/python3 " TELLARIS_TEST_DATA "/read_metrics.py '" + metrics + "'");
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
    const std::string& samples = parsed.out;
    for (const std::string line : {
             "tellaris_run_locations_called gauge  2.0\n",
             "tellaris_run_locations_ok gauge  0.0\n",
             "tellaris_run_locations_ok_still_late gauge  1.0\n",
             "tellaris_location_ok_still_late gauge location=101,name=Simulated logger 1 1.0\n",
             "tellaris_run_locations_failed gauge  1.0\n",
             "tellaris_run_exit_status gauge  1.0\n",
             "tellaris_location_late gauge location=101,name=Simulated logger 1 1.0\n",
             "tellaris_location_missing_day_files gauge location=102,name=East \"Bridge\" \\ 2,state=unknown 14.0\n",
             "tellaris_location_missing_day_files gauge location=102,name=East \"Bridge\" \\ 2,state=lost 0.0\n",
             "tellaris_location_last_outcome gauge location=101,name=Simulated logger 1,outcome=ok 1.0\n",
             "tellaris_location_last_outcome gauge location=102,name=East \"Bridge\" \\ 2,outcome=failed 1.0\n",
             "tellaris_location_last_outcome gauge location=102,name=East \"Bridge\" \\ 2,outcome=ok 0.0\n",
         }) {
        EXPECT_TRUE(Contains(samples, line)) << line << samples;
    }
    // The age of the newest day: from its start to now, give or take a change of the clock's offset; none
    // for the location that never delivered.
    const std::string age = "tellaris_location_newest_day_age_seconds gauge location=101,name=Simulated logger 1 ";
    ASSERT_TRUE(Contains(samples, age)) << samples;
    const double seconds = std::stod(samples.substr(samples.find(age) + age.size()));
    EXPECT_GE(seconds, newestNights * 86400.0 - 3600);
    EXPECT_LE(seconds, (newestNights + 1) * 86400.0 + 3600);
    EXPECT_FALSE(Contains(samples, "tellaris_location_newest_day_age_seconds gauge location=102"));
    EXPECT_TRUE(Contains(samples, "tellaris_location_last_success_timestamp_seconds gauge location=101,"));
    EXPECT_FALSE(Contains(samples, "tellaris_location_last_success_timestamp_seconds gauge location=102,"));
    EXPECT_TRUE(Contains(samples, "tellaris_location_last_attempt_timestamp_seconds gauge location=102,"));
    const std::string start = "tellaris_run_start_timestamp_seconds gauge  ";
    ASSERT_TRUE(Contains(samples, start)) << samples;
    EXPECT_NEAR(std::stod(samples.substr(samples.find(start) + start.size())), RunStartSeconds(), 600);

    // --status --json reads the same folders after the run, with the exit status of --status.
    const ProgramResult status = runCli({"--status", "--json"});
    EXPECT_EQ(status.exitCode, 1) << status.out << status.err;
    const nlohmann::json after = nlohmann::json::parse(status.out);
    EXPECT_FALSE(after.contains("run"));
    EXPECT_EQ(after["summary"]["late"], 2);
    EXPECT_EQ(after["locations"][0]["newest_day"], newestDay);
    EXPECT_FALSE(after["locations"][0].contains("run_outcome"));
    EXPECT_EQ(after["locations"][1]["last_attempt"], locations[1]["last_attempt"]);
}

TEST_F(CliOutputs, METRICSFILEWritesTheFileAndARunWithoutTheNewOptionsWritesNone) {
    const ProgramResult plain = runCli();
    EXPECT_EQ(plain.exitCode, 1) << plain.out << plain.err;
    EXPECT_FALSE(Contains(plain.out, "{"));
    for (const auto& e : fs::recursive_directory_iterator(home.path()))
        EXPECT_NE(e.path().extension(), ".prom") << e.path();

    setting("METRICSFILE", "tellaris.prom");
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_FALSE(Contains(r.out, "{"));
    EXPECT_TRUE(Contains(home.read("tellaris.prom"), "\ntellaris_run_locations_ok_still_late 1\n"))
        << home.read("tellaris.prom");
    // The final table is the same either way, but for the logger's clock, which the first run set.
    const auto table = FinalTable(r.out);
    const auto plainTable = FinalTable(plain.out);
    ASSERT_EQ(table.size(), 2u);
    ASSERT_EQ(plainTable.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        auto cells = table[k].cells;
        auto plainCells = plainTable[k].cells;
        cells.erase("Date/Time");
        plainCells.erase("Date/Time");
        EXPECT_EQ(cells, plainCells);
    }

    // A file that cannot be written is a line on standard error and a failed night.
    setting("METRICSFILE", "nowhere/tellaris.prom");
    const ProgramResult lost = runCli();
    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_TRUE(Contains(lost.err, "The metrics file " + home.folder() + "nowhere/tellaris.prom was not written: "))
        << lost.err;
}

// The metrics file replaces what stands at its path: a device, a FIFO or the program folder's book would be
// lost. Such a path is one line and exit 2 before anybody is called.
TEST_F(CliOutputs, AMetricsPathThatIsNoFileOfItsOwnIsRefusedBeforeAnyCall) {
    ASSERT_EQ(::mkfifo((output.folder() + "fifo.prom").c_str(), 0600), 0);
    const std::string book = home.read("Orvelle.ini");
    for (const std::string& path : {output.folder() + "fifo.prom", home.folder() + "Orvelle.ini"}) {
        const ProgramResult r = runCli({"--metrics", path});
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "The metrics file " + path + " is ")) << r.err;
    }
    EXPECT_EQ(home.read("Orvelle.ini"), book);
    EXPECT_EQ(fs::status(output.path() / "fifo.prom").type(), fs::file_type::fifo);
    EXPECT_TRUE(Contains(sim->stop(), "served 0 connections")) << "nobody is called";
}

// Under systemd standard error is the journal's stream, named by JOURNAL_STREAM: each line carries its
// priority. The same standard error anywhere else is as it always was.
TEST(CliJournal, StandardErrorCarriesPrioritiesOnlyOnTheJournalsStream) {
    TempDir home;
    TempDir output;
    home.write("Tellaris.ini", "DATAPATH = data/\n");  // no marker: start-up stops with an error
    home.write("Orvelle.ini", "BREVANT\n");
    output.write("stderr.txt", "");  // the program's standard error; its inode stays when it is opened again
    struct stat st {};
    ASSERT_EQ(::stat((output.folder() + "stderr.txt").c_str(), &st), 0);
    const std::string stream = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    for (const auto& [journal, expected] : {std::pair{stream, "<3>Tellaris.ini not found!\n"},
                                            std::pair{std::string("1:1"), "Tellaris.ini not found!\n"}}) {
        const ProgramResult r =
            RunProgram(TELLARIS_CLI, {}, {{"TELLARIS_HOME", home.path().string()}, {"JOURNAL_STREAM", journal}},
                       output.path().string());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, expected) << journal;
    }
}

}  // namespace
}  // namespace tellaris::test
