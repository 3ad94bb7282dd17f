#pragma once

#include <string>

namespace tellaris {

// Where the program lives: Tellaris.ini, Orvelle.ini and Quillon.log are found in programFolder.
struct ProgramInfo {
    std::string programFolder;    // ends with '/'
    std::string programFileName;  // the executable's file name without extension
};

// For the running executable: programFolder is the folder named by TELLARIS_HOME when that is set
// and not empty, else the executable's folder.
ProgramInfo CurrentProgramInfo();

}  // namespace tellaris
