/*
 * Brings a run's timings and connections into range, then fits connections and saves to the limit
 * of open files. Of the 16 files kept free beside the connections, 8 are for the run itself and 8
 * for a batch of saves. TakeConnectionsInRange belongs before TakeConnectionsTheFilesServe, which
 * compares with MAXCONNECTIONS as it stands.
 */
#include "startup/settings_ranges.h"

#include <algorithm>
#include <limits>

#include "core/text.h"

namespace tellaris {

void TakeTimingsInRange(Settings& s) {
    // Not clamped to the nearest bound: an RXTIMEOUT of 61 becomes 2, not 60.
    if (!RxTimeoutInRange(s.RXTIMEOUT)) s.RXTIMEOUT = FallbackRxTimeout;
    if (s.STEPPAUSE < 0 || s.STEPPAUSE > MaxStepPause) s.STEPPAUSE = DefaultStepPause;
}

void TakeConnectionsInRange(Settings& s) {
    if (s.MAXCONNECTIONS < 1) s.MAXCONNECTIONS = FallbackConnections;
}

std::optional<std::string> OpenFilesServeNoRun(const OpenFileRoom& room) {
    if (room.limit <= 0) return std::nullopt;
    // With 10 files open, 10 + 16 + 1 makes 27 the lowest limit that passes.
    const long needed = room.openNow + FilesBesideConnections + 1;
    if (room.limit >= needed) return std::nullopt;
    return "The limit of open files (" + std::to_string(room.limit) +
           ") cannot serve one connection and the files of a run: a run needs at least " + std::to_string(needed) +
           " (ulimit -n, prlimit --nofile or LimitNOFILE)";
}

std::optional<std::string> TakeConnectionsTheFilesServe(Settings& s, const OpenFileRoom& room) {
    if (room.limit <= 0) return std::nullopt;
    // A limit of 64 with 10 open leaves 38, so a MAXCONNECTIONS of 50 drops to 38.
    const long free = room.limit - room.openNow - FilesBesideConnections;
    if (free >= s.MAXCONNECTIONS) return std::nullopt;
    const int served = free < 1 ? 1 : static_cast<int>(free);
    const std::string text = "The limit of open files (" + std::to_string(room.limit) + ") serves " +
                             Plural(static_cast<std::size_t>(served), "connection") +
                             " at a time, not MAXCONNECTIONS " + std::to_string(s.MAXCONNECTIONS) + ": a run takes " +
                             std::to_string(served);
    // Set after the text is built, as the text names the old value.
    s.MAXCONNECTIONS = served;
    return text;
}

std::size_t SaveFilesOpenAtOnce(int connections, const OpenFileRoom& room) {
    if (room.limit <= 0) return std::numeric_limits<std::size_t>::max();
    // A limit of 64, 10 open and 38 connections leave exactly 8; anything less is raised to
    // FewestSaveFiles.
    const long free = room.limit - room.openNow - connections - FilesBesideSaves;
    return static_cast<std::size_t>(std::max<long>(free, FewestSaveFiles));
}

}  // namespace tellaris
