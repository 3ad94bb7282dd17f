#pragma once

#include <optional>
#include <string>

#include "platform/open_file_room.h"
#include "startup/settings.h"

namespace tellaris {

// As the settings are read: an RXTIMEOUT outside 2 to 60 becomes 2, a STEPPAUSE outside 0 to MaxStepPause
// becomes DefaultStepPause.
void TakeTimingsInRange(Settings& settings);

// As start-up leaves the settings: a MAXCONNECTIONS below 1 becomes 5, since below 1 no location would
// ever be admitted.
void TakeConnectionsInRange(Settings& settings);

// What a run opens beside the sockets of its connections: the log, a batch of saves with its folders,
// today's file, a mail and name lookups.
constexpr int FilesBesideConnections = 16;

// Where the limit of open files cannot serve MAXCONNECTIONS sockets beside the files of a run, takes
// MAXCONNECTIONS down to what it serves (at least 1), so that the run collects everything, only slower,
// instead of failing every session on "Too many open files". Returns the message that says so.
std::optional<std::string> TakeConnectionsTheFilesServe(Settings& settings, const OpenFileRoom& room);

}  // namespace tellaris
