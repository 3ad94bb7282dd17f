#pragma once

namespace tellaris {

// The window program from start to end: splash and start-up, the main window, and with the A switch
// the run that starts by itself and ends the program. Returns the exit code.
int RunWindowProgram(int argc, char** argv);

}  // namespace tellaris
