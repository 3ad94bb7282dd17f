#include "app/run_to_a_clear_end.h"
#include "platform/posix/stop_signals.h"
#include "ui/window_program.h"

int main(int argc, char** argv) {
    // Before anything is locked or read: a stop signal at any moment ends the program at a safe point.
    tellaris::CatchStopSignals();
    return tellaris::RunToAClearEnd("tellaris", [&] { return tellaris::RunWindowProgram(argc, argv); });
}
