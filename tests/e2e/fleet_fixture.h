#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar_day.h"
#include "fakes/fake_platform.h"
#include "fakes/more/run_program.h"
#include "fakes/more/sim_process.h"

namespace tellaris::test {

// One row of the table tellaris-cli prints at the end: caption to text, and the check box.
struct CliRow {
    bool checked = false;
    std::map<std::string, std::string> cells;
    const std::string& operator[](const std::string& caption) const;
};

// The final table of tellaris-cli's output, row k of the list at index k - 1.
std::vector<CliRow> FinalTable(const std::string& out);

// preferred, or the same weekday 52 weeks earlier when the computer's date is within a fortnight of it:
// a date that is never the computer's today, whatever its date, also in a run across midnight.
std::chrono::year_month_day AwayFromComputersDate(std::chrono::year_month_day preferred);
// "DD-MM-YYYY", as the list shows a day (tellaris-sim takes it as IsoDay writes it).
std::string ListDate(std::chrono::year_month_day date);

// The fleet's today: 10-03-2026, moved away from the computer's date, so that no day in the loggers' memories
// is ever the computer's today; the fleet's clock starts at 12:00.
std::chrono::year_month_day FleetToday();
// A day of the fleet, daysBefore its today, as day file names carry it: YYMMDD.
std::string FleetFileDay(int daysBefore);
// The fleet's clock at its start as the list shows it: "DD-MM-YYYY  12:00".
std::string FleetClockText();

// The environment that runs a program from 12:00 of day on (under faketime): the wall clock only, the
// steady clock stays the system's.
std::map<std::string, std::string> OnTheDay(std::chrono::year_month_day day);
// OnTheDay the day after the fleet's today, so that a logger that delivers is up to date.
std::map<std::string, std::string> OnTheFleetsNextDay();

// Writes a DF file of location code for day in home's backup folder, as the status reads the backups.
void WriteBackupDayFile(const TempDir& home, const std::string& code, std::chrono::year_month_day day);
// The environment that runs a program under faketime with its FAKETIME text.
std::map<std::string, std::string> UnderFakeTime(const std::string& fakeTime);

// Whether text holds part, and how many times it holds it without overlap.
bool Contains(const std::string& text, const std::string& part);
int Count(const std::string& text, const std::string& part);
// The text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);
// The text's last line, without its line end.
std::string LastLine(const std::string& text);

// Whether a loopback connection to port is established: the system's own word that a session has begun,
// however slowly the program under test runs.
bool ConnectedTo(int port);

// A simulated fleet on loopback with the configuration it wrote, and tellaris-cli run against it.
class FleetRun : public ::testing::Test {
protected:
    // Starts tellaris-sim for the fleet; scenario is the JSON of its scenario file (empty: none).
    void startFleet(int loggers, const std::string& scenario = "", std::vector<std::string> extra = {});
    // Sets a key of Tellaris.ini.
    void setting(const std::string& key, const std::string& value);
    // Sets a key of one location of Orvelle.ini (1-based), or of every location with location 0.
    void bookValue(int location, const std::string& key, const std::string& value);

    // whileRunning: see RunProgram.
    ProgramResult runCli(const std::vector<std::string>& args = {},
                         const std::function<void(pid_t)>& whileRunning = {});
    // What runCli gives the program: environment, TELLARIS_HOME and the day it runs on.
    std::map<std::string, std::string> cliEnvironment() const;
    std::string log() const { return home.read("Quillon.log"); }
    // The names of the files in a folder below the home folder, sorted.
    std::vector<std::string> files(const std::string& folder) const;

    TempDir home;
    TempDir output;
    std::unique_ptr<SimProcess> sim;
    // runCli runs the program on the day after the fleet's today (under faketime), so that a logger
    // that delivers is up to date; false: on the day environment gives it (OnTheDay), else the computer's.
    bool onTheFleetsNextDay = true;
    // The loggers' today is a whole day; false: up to the fleet's clock, as a logger called that day.
    bool fullToday = true;
    // More environment variables for the programs runCli starts (TELLARIS_HOME is always set).
    std::map<std::string, std::string> environment;
};

}  // namespace tellaris::test
