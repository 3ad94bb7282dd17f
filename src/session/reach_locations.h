#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/run_context.h"

namespace tellaris {

// What one logger said when it was called only to read its code and clock.
struct ReachOutcome {
    int location = 0;
    bool called = false;       // a connection was tried: the IP number and port can be called
    bool answered = false;     // both the code and the clock were read
    bool damaged = false;      // replies came, but stayed damaged within the retries
    std::string code;          // as the list shows it: at least three digits
    bool codeMatches = false;  // the code is the location's LOCATIONCODE
    std::string clock;         // "DD-MM-20YY  hh:mm" as the list shows it
    // The logger's clock minus the PC's, in whole minutes; nothing when the clock bytes are no time.
    std::optional<long long> clockAheadMinutes;
    std::string failure;  // why it did not answer
};

// Connects to each of the locations (ctx.table indexes), MAXCONNECTIONS at a time, and reads the logger's
// location code and clock with the link's commands, each step waiting at most RXTIMEOUT seconds.
// Nothing is downloaded and the clock is never set. The replies are decoded and asked again as the
// session steps 3 to 6 do. Makes the sockets it lacks;
// every socket is closed again at the end.
std::vector<ReachOutcome> ReachLocations(const RunContext& ctx, const std::vector<int>& locations);

}  // namespace tellaris
