#pragma once

#include <string>

#include "session/run_context.h"

namespace tellaris {

// The two folders a count file goes to, each ending with '/'.
struct OutputFolders {
    std::string data;
    std::string backup;
};

// DATAPATH (+ SUBFILEPATH) and BACKUPDATAPATH + LOCATIONCODE, or SUBBAKPATH. A sub path is made when
// missing; one that cannot be made is reported (" not found!") and used as built all the same, a
// relative one in the program folder.
OutputFolders ChooseOutputFolders(const RunContext& ctx, int location);

// The backup folder the overwrite rule looks in, whatever SUBBAKPATH says.
std::string DefaultBackupFolder(const RunContext& ctx, const Location& loc);

}  // namespace tellaris
