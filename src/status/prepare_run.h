#pragma once

#include <optional>
#include <string>

#include "session/program.h"

namespace tellaris {

// What the preparation of a run found, for the front end to tell in its own way.
struct PreparedRun {
    // Why the run cannot go on: another process holds the program folder, or it cannot be locked.
    std::optional<std::string> folderInUse;
    // MAXCONNECTIONS taken down to what the limit of open files serves.
    std::optional<std::string> fewerConnections;
    // The limit of open files cannot serve one connection and its saves: the run calls nobody.
    std::optional<std::string> noRoom;

    bool mayRun() const { return !folderInUse && !noRoom; }
    // Why the run cannot go on, when it cannot.
    const std::optional<std::string>& whyNot() const { return folderInUse ? folderInUse : noRoom; }
};

// Prepares the run after start-up, as both front ends do: holds the program folder (when holdFolder; the
// window without the A switch takes it at Start), raises the limit of open files, takes MAXCONNECTIONS
// down to the connections the files serve and sets how many files a batch of saves opens at once.
// Nothing after a folder in use or a limit that serves no run is done.
PreparedRun PrepareRun(Program& ctx, bool holdFolder);

}  // namespace tellaris
