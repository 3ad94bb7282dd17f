/*
 * Readies a run in a fixed order and returns at the first obstacle, so the caller has to ask
 * mayRun before it calls anyone.
 */
#include "status/prepare_run.h"

#include "platform/posix/open_file_limit.h"
#include "startup/settings_ranges.h"
#include "startup/startup.h"

namespace tellaris {

PreparedRun PrepareRun(Program& ctx, bool holdFolder) {
    PreparedRun prepared;
    if (holdFolder) {
        prepared.folderInUse = HoldProgramFolder(ctx.platform);
        if (prepared.folderInUse) return prepared;
    }
    const OpenFileRoom room = RaiseOpenFileLimit();
    prepared.noRoom = OpenFilesServeNoRun(room);
    if (prepared.noRoom) return prepared;
    prepared.fewerConnections = TakeConnectionsTheFilesServe(ctx.settings, room);
    // Comes after the connections are taken down, as the room for saves is worked out from the
    // MAXCONNECTIONS then in force.
    ctx.platform.saves->limitFilesOpenAtOnce(SaveFilesOpenAtOnce(ctx.settings.MAXCONNECTIONS, room));
    return prepared;
}

}  // namespace tellaris
