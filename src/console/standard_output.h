#pragma once

#include "platform/messages.h"

namespace tellaris {

// The program's exit status once standard output is written out: output that did not reach it (a full
// device, a closed pipe) is a line on standard error and a failed exit, never a better one than exitCode.
int WithStandardOutputWritten(int exitCode, Messages& messages);

}  // namespace tellaris
