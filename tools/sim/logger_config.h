#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "sim_calendar.h"

namespace tellaris::sim {

// Ways a logger can misbehave, for testing the sessions.
struct LoggerFaults {
    bool refuse = false;               // nobody accepts connections on its port
    std::set<int> silent;              // commands it never answers
    std::set<int> damageCheck;         // commands whose replies carry a wrong check byte
    int damageTimes = 0;               // 0: always; K: only the first K replies of each such command
    int splitPieces = 1;               // every reply sent in this many pieces
    int splitGapMs = 30;               // pause between pieces
    bool surplusByte = false;          // one byte more behind every reply
    int delayMs = 0;                   // every reply sent this late
    bool noAck = false;                // SetClock sets the clock but is never acknowledged
    std::optional<SimDate> stuckDate;  // the clock shows this date, whatever SetClock says
    int closeAfter = 0;                // command code after whose reply the connection closes; 0 never
    int closeAfterTimes = 1;           // ... at its K-th arrival
    std::optional<int> todayCount;     // count carried by the today-size reply instead of the true one
    bool todayIntervalZero = false;    // today-size reply with interval byte 0
    bool flood = false;                // accepts, then sends random bytes without end and answers nothing
};

struct LoggerConfig {
    int number = 1;  // 1-based place in the fleet
    int code = 101;
    std::uint64_t seed = 1;
    int days = 3;  // today and the full days before it
    int intervalMinutes = 15;
    int memSize = 32768;
    bool wrap = false;          // one record runs past the end of memory
    bool fullToday = false;     // today's record is a full day 00:00-23:59
    SimDate date;               // the simulated today
    int minuteOfDay = 12 * 60;  // the simulated time at start
    int port = 0;               // 0: chosen by the system
    LoggerFaults faults;
};

}  // namespace tellaris::sim
