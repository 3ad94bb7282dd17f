#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "session/connection.h"
#include "session/location_session.h"
#include "startup/location_table.h"

namespace tellaris {

// A run and what it owns: its state, the session of every location and the socket pool. It lives from
// one Start to the next; sessions lie apart from the long Location records, since every pass of the run
// loop reads the session of every location, and a thousand of them then stay in the processor's cache.
struct Run {
    // The round the loop marks its last pass with: past every real one (REDIAL is at most 255), so the
    // run ends when the pass closes.
    static constexpr std::uint8_t LastRound = std::numeric_limits<std::uint8_t>::max();

    // Ends this round at the close of the pass going on; a later round is still owed to failed rows.
    void stopRound() { StopRequested = true; }
    // Ends the run at the close of the pass going on: this round is the last.
    void endAfterThisPass() {
        StopRequested = true;
        Round = LastRound;
    }

    bool StopRequested = false;
    std::uint8_t Round = 0;
    std::uint8_t Rounds = 1;  // the rounds the run may take: REDIAL, at least 1
    std::int16_t ActiveCount = 0;
    bool SchedulingDone = false;
    bool NoFailure = true;
    double RunStart = 0;
    bool Running = false;
    // The run mails the data files after its last session (E switch).
    bool Mailing = false;
    // The text of the error that ended the last run through its error exit; empty otherwise.
    std::string ErrorText;
    // What the last run could not put into the count archive, a line each; the files have it all the same.
    std::vector<std::string> ArchiveErrors;

    // sessions[k] is the session of Location k; index 0 is unused.
    std::vector<LocationSession> sessions = std::vector<LocationSession>(MaxLocations + 1);
    // The socket pool Ws with the connections no session holds.
    ConnectionPool Ws;

    LocationSession& session(int k) { return sessions.at(k); }
    const LocationSession& session(int k) const { return sessions.at(k); }
};

}  // namespace tellaris
