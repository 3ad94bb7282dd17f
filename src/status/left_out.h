#pragma once

#include <string>
#include <vector>

#include "core/left_out_cause.h"
#include "session/program.h"

namespace tellaris {

// Why a run leaves location k out though its book asks for it (AUTOSTART 1, or an AUTOSTART that is no
// number): its code is another's or names no folder, its port is no port, its backup folder cannot be
// made. None when a run may call it.
LeftOutCause LeftOutReason(const Program& ctx, int k);

// The locations of the book a run leaves out, in book order.
std::vector<int> RowsLeftOut(const Program& ctx);

// "N locations after the first 1000 left out", the book's locations that no run reads; empty for none.
std::string PastTheBookText(const Program& ctx);

// The lines that name them on standard error, also with the A switch, which keeps the window's messages
// silent: "Orvelle.ini: " and PastTheBookText (empty for none), and location k with its LeftOutReason in
// English.
std::string PastTheBookMessage(const Program& ctx);
std::string LeftOutMessage(const Program& ctx, int k);

}  // namespace tellaris
