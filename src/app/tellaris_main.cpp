/*
 * Hands the command line to the window program and returns its result.
 */
#include "ui/window_program.h"

int main(int argc, char** argv) { return tellaris::RunWindowProgram(argc, argv); }
