#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/program.h"
#include "fakes/fake_platform.h"
#include "fakes/more/fake_logger_socket.h"

namespace tellaris::test {

// What a scripted reply does to the logger's true answer.
enum class Fault { Silence, Damaged, NotFF, OneByteMore };

std::string WithFault(const std::string& reply, Fault fault);

// A run against fake loggers on 127.0.0.1, one per location, on the fake clock.
struct SessionHarness {
    SessionHarness();

    // A checked location whose logger answers at 127.0.0.1:port; the port is 5000 + row.
    FakeLogger& addLocation(const std::string& name);
    FakeLogger& logger(int row);
    Location& location(int row) { return ctx.table.location(row); }
    LocationSession& session(int row) { return ctx.run.session(row); }
    AnalyseReport& analysis(int row) { return ctx.report.analysis(row); }

    // Makes the sockets and presses Start.
    void run();
    void prepare();

    std::string column(int row, Column c) const { return ctx.list.text(row, c); }
    std::string log() const { return t.home.read("Quillon.log"); }
    // Lines of the session log without their time stamps.
    int logCount(const std::string& text) const;

    FakeLoggerSocketFactory sockets;
    TestContext t;
    Program& ctx = t.ctx;
};

class SessionTest : public ::testing::Test, public SessionHarness {};

// Counts of today from 00:00 to the end time, as the today-size and today-data replies carry them.
void SetTodayCounts(FakeLogger& logger, int endHour, int endMinute, int intervalMinutes, int value = 1);

// A day record of the logger memory: header and blocks of eight counters, every counter holding value.
std::string DayRecord(int year, int month, int day, int startHour, int startMinute, int endHour, int endMinute,
                      int intervalMinutes, int value = 1);

// Day records one after another from address 16; the pointer names the last one (the newest), and the
// memory size covers them.
void StoreDays(FakeLogger& logger, const std::vector<std::string>& records);

// The same in a memory of memSize bytes (a multiple of 512) written round its end: the record before the
// newest runs past the end and goes on at address 0, where the pointer, code and size are then written.
void StoreDaysWrapped(FakeLogger& logger, const std::vector<std::string>& records, int memSize);

}  // namespace tellaris::test
