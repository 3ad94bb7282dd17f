#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/open_file_room.h"
#include "startup/settings.h"

namespace tellaris {

// The RXTIMEOUT a run takes, in seconds: MinRxTimeout to MaxRxTimeout, and FallbackRxTimeout for any other.
constexpr std::int32_t MinRxTimeout = 2;
constexpr std::int32_t MaxRxTimeout = 60;
constexpr std::int32_t FallbackRxTimeout = 2;
// The MAXCONNECTIONS a run takes for one below 1, with which no location would ever be admitted.
constexpr std::int16_t FallbackConnections = 5;

// Whether a run takes the RXTIMEOUT as it is.
constexpr bool RxTimeoutInRange(std::int32_t seconds) { return seconds >= MinRxTimeout && seconds <= MaxRxTimeout; }

// As the settings are read: an RXTIMEOUT out of range becomes FallbackRxTimeout, a STEPPAUSE outside 0 to
// MaxStepPause becomes DefaultStepPause.
void TakeTimingsInRange(Settings& settings);

// As start-up leaves the settings: a MAXCONNECTIONS below 1 becomes FallbackConnections.
void TakeConnectionsInRange(Settings& settings);

// What a run opens beside the sockets of its connections and a batch of saves: the log, today's file
// and its folder, a mail and its archive, name lookups.
constexpr int FilesBesideSaves = 8;
// The fewest files a batch of saves is left to open at once.
constexpr int FewestSaveFiles = 8;
constexpr int FilesBesideConnections = FilesBesideSaves + FewestSaveFiles;

// Where the limit of open files cannot serve one connection beside the files of a run, the message that
// says so: every save of such a run would fail on "Too many open files", so it calls nobody.
std::optional<std::string> OpenFilesServeNoRun(const OpenFileRoom& room);

// Where the limit of open files cannot serve MAXCONNECTIONS sockets beside the files of a run, takes
// MAXCONNECTIONS down to what it serves (at least 1), so that the run collects everything, only slower,
// instead of failing every session on "Too many open files". Returns the message that says so.
std::optional<std::string> TakeConnectionsTheFilesServe(Settings& settings, const OpenFileRoom& room);

// How many files a batch of saves may hold open at once beside the sockets of these connections, so
// that the saves never take the files a connection or the log needs.
std::size_t SaveFilesOpenAtOnce(int connections, const OpenFileRoom& room);

}  // namespace tellaris
