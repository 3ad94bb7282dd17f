#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// What one run leaves for a reader: the row of every location, every DF and MA file, and the failure
// lines of the session log.
struct RunRecord {
    int exitCode = -1;
    std::vector<std::map<std::string, std::string>> rows;
    std::map<std::string, std::string> files;  // path below the home folder -> bytes
    std::multiset<std::string> failureLines;
};

constexpr std::size_t Loggers = 5;

// One fleet with faults and its tellaris-cli run in folders of its own, so that two runs can go at once.
class FaultyFleetRun : public FleetRun {
public:
    void TestBody() override {}

    RunRecord run(const std::string& stepPause) {
        // A logger that never acknowledges is left out: its real time-outs would hold the run for half a
        // minute, and both step pauses of that path are shown on the fake clock and by the fleet's faults.
        startFleet(Loggers, R"({"loggers": [)"
                            R"({"damage_check": ["ReadMemory", "ReadClock"], "damage_times": 2},)"
                            R"({"refuse": true},)"
                            R"({"silent": ["ReadClock"]},)"
                            R"({"split": 4, "split_gap_ms": 5},)"
                            R"({}]})");
        setting("REDIAL", "2");  // the failure lines are written in round 2
        if (!stepPause.empty()) setting("STEPPAUSE", stepPause);
        const ProgramResult r = runCli();

        RunRecord record;
        record.exitCode = r.exitCode;
        for (const CliRow& row : FinalTable(r.out)) {
            std::map<std::string, std::string> cells;
            for (const char* caption :
                 {"Connect", "Loc.Code", "Date/Time", "Set D/T", "MemSize", "BufCnt", "DF", "MA", "Total OK"})
                cells[caption] = row[caption];
            record.rows.push_back(cells);
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
            const std::string path = std::filesystem::relative(entry.path(), home.path()).string();
            if (entry.is_regular_file() && (path.rfind("data/", 0) == 0 || path.rfind("backup/", 0) == 0))
                record.files[path] = WithoutPorts(ReadFile(entry.path()));
        }
        std::string log = home.read("Quillon.log");
        for (std::size_t at = 0, end; at < log.size(); at = end + 1) {
            end = log.find('\n', at);
            if (end == std::string::npos) end = log.size();
            const std::string line = log.substr(at, end - at);
            // The text after the time stamp: the run's times differ, its lines must not.
            if (const auto name = line.find("Simulated logger"); name != std::string::npos)
                record.failureLines.insert(WithoutPorts(line.substr(name)));
        }
        return record;
    }

private:
    // A DF file names its logger's address; each fleet listens on ports of its own.
    std::string WithoutPorts(std::string text) const {
        for (int k = 1; k <= static_cast<int>(Loggers); ++k) {
            const std::string address = "127.0.0.1:" + std::to_string(sim->port(k));
            for (auto at = text.find(address); at != std::string::npos; at = text.find(address, at))
                text.replace(at, address.size(), "logger " + std::to_string(k));
        }
        return text;
    }
};

// Without pauses the run goes at the network's pace, and ends as the paced run does: the same marks and
// outcomes in both rounds, the same failure lines, the same files byte for byte.
TEST(StepPauseRun, WithoutPausesAFleetWithFaultsEndsAsWithThem) {
    FaultyFleetRun pacedFleet, unpacedFleet;
    // Side by side, each in its own folders.
    auto pacedRun = std::async(std::launch::async, [&] { return pacedFleet.run(""); });
    const RunRecord unpaced = unpacedFleet.run("0");
    const RunRecord paced = pacedRun.get();

    ASSERT_EQ(paced.rows.size(), Loggers);
    const std::vector<std::string> outcomes = {"OK", "-", "-", "OK", "OK"};
    for (std::size_t k = 0; k < Loggers; ++k)
        EXPECT_EQ(paced.rows[k].at("Total OK"), outcomes[k]) << "logger " << k + 1;
    EXPECT_EQ(paced.rows[1].at("Connect"), "-");     // refused
    EXPECT_EQ(paced.rows[2].at("Date/Time"), "??");  // silent
    EXPECT_EQ(paced.exitCode, 1);
    EXPECT_EQ(paced.files.size(), 3u * 2 * 3 * 2) << "three loggers, DF and MA, three days, data and backup";
    EXPECT_EQ(paced.failureLines.count("Simulated logger 3 - 103 Receiving date/time failed! (2)\r"), 1u);

    EXPECT_EQ(unpaced.exitCode, paced.exitCode);
    EXPECT_EQ(unpaced.rows, paced.rows);
    EXPECT_EQ(unpaced.failureLines, paced.failureLines);
    ASSERT_EQ(unpaced.files.size(), paced.files.size());
    for (const auto& [path, bytes] : paced.files) {
        const auto other = unpaced.files.find(path);
        ASSERT_NE(other, unpaced.files.end()) << path;
        EXPECT_EQ(other->second, bytes) << path;
    }
}

}  // namespace
}  // namespace tellaris::test
