#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/reason.h"
#include "datafiles/last_calls.h"
#include "datafiles/scan_state.h"
#include "platform/save_queue.h"
#include "session/connection.h"
#include "session/step.h"

namespace tellaris {

// How a location's session ended in the current run, as list column 12 ("Total OK") shows it.
enum class Outcome : std::uint8_t {
    None,         // no session of this run has ended yet (empty)
    Ok,           // "OK"
    CalledAgain,  // "-": failed, admitted again in the next round
    Failed,       // "FAILED": failed and not called again in this run
    ErrorExit,    // the run ended through its error exit at this location: "FOUT" in Dutch, else "FAILED"
};

// Why the last session of a location failed: the step it failed in and what failed there.
struct FailureReason {
    Step step = Step::Waiting;
    Reason reason;
};

// One location's session: the run-time state kept beside each Location, with the connection it holds
// while it talks to its logger. The defaults are the rest values after a book load.
struct LocationSession {
    bool Active = false;
    Step step = Step::Waiting;
    double Deadline = 0;
    int Retries = 0;                         // retries spent in the current step
    std::unique_ptr<Connection> connection;  // from step 1 to step 97 or 98; none otherwise
    std::int32_t MemSize = 0;
    std::int16_t NextBlock = 0;         // the memory block to ask for next (memory download)
    std::int32_t TodayReplyLength = 0;  // the length of the today-data reply to expect (counts of today)
    std::string TodayStart;
    std::string TodayEnd;
    std::int16_t TodayIntervals = 0;
    std::int16_t TodayIntervalMinutes = 0;
    std::uint8_t FailCount = 0;
    std::uint8_t AdmittedRound = 0;  // the round the session was last admitted in; 0 for none yet
    Outcome outcome = Outcome::None;
    FailureReason failure;
    ScanState scan;
    // A count file of this session could not be saved in one of its folders.
    bool SaveFailed = false;
    // The files of step 34 or 35 while they are being saved, and how many days that step wrote.
    std::shared_ptr<const SaveTicket> saving;
    std::int16_t FilesWritten = 0;
    // What the memory held, once this session has downloaded it; taken by the record of its last calls.
    std::optional<MemoryDays> downloaded;
    // The records of its last calls handed to the saves and not yet reported, oldest first, and the
    // newest record: the next one builds on it while the file may still hold the one before.
    std::vector<std::shared_ptr<const SaveTicket>> lastCallsSaving;
    std::optional<LastCalls> lastCallsHeld;

    // The index of the socket the session holds, -1 for none.
    int SocketIndex() const { return connection ? connection->index : -1; }
};

}  // namespace tellaris
