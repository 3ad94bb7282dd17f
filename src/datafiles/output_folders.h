#pragma once

#include <string>
#include <vector>

#include "datafiles/count_writers.h"
#include "datafiles/writer_setup.h"
#include "startup/location.h"

namespace tellaris {

// The two folders a count file goes to, each ending with '/'.
struct OutputFolders {
    std::string data;
    std::string backup;
};

// DATAPATH (+ SUBFILEPATH) and BACKUPDATAPATH + LOCATIONCODE, or SUBBAKPATH. A sub path is made when
// missing; one that cannot be made is noted (" not found!") and used as built all the same, a
// relative one in the program folder.
OutputFolders ChooseOutputFolders(const WriterSetup& setup, const Location& loc, std::vector<WriterNotice>& notices);

// The backup folder the overwrite rule looks in, whatever SUBBAKPATH says.
std::string DefaultBackupFolder(const Settings& settings, const Location& loc);

}  // namespace tellaris
